/*
 * Checks BankAccount on Spanish accounts given as four typed parts and on IBANs typed as one text,
 * through table-driven cases. For an account, check() must give validity, the check digits the
 * other three parts call for, the warning and the IBAN both grouped and in one piece, and
 * checkDigitsFor must agree with it. For an IBAN, checkIban gives validity, warning and the
 * grouped form, which is returned even when the IBAN fails.
 */
#include "reference/BankAccount.h"

#include <QTest>

// Spanish accounts and IBANs as a clerk types them: which pass, and what the
// warning says of those that do not.
class TestBankAccount : public QObject
{
    Q_OBJECT

private slots:
    // The expected column holds the check digits computed from bank, branch and number; it is
    // empty whenever one of those three parts is malformed. Invalid accounts get no IBAN.
    void account_data()
    {
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QString>("checkDigits");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("iban");

        QTest::newRow("the published example")
            << "2100" << "0418" << "45" << "0200051332" << true << "45" << ""
            << "ES91 2100 0418 4502 0005 1332";
        QTest::newRow("another account")
            << "2100" << "0813" << "61" << "0123456789" << true << "61" << ""
            << "ES79 2100 0813 6101 2345 6789";
        // These two rows give the check digits 00 and 11, the cases their names tie to eleven and
        // ten.
        QTest::newRow("eleven gives 0")
            << "2077" << "0024" << "00" << "3102575766" << true << "00" << ""
            << "ES76 2077 0024 0031 0257 5766";
        QTest::newRow("ten gives 1")
            << "0081" << "0001" << "11" << "1000000000" << true << "11" << ""
            << "ES54 0081 0001 1110 0000 0000";
        // Blanks and tabs around each part are dropped before checking, so this row gives the same
        // results as the published example.
        QTest::newRow("blanks around the parts")
            << " 2100" << "0418 " << " 45 " << "0200051332\t" << true << "45" << ""
            << "ES91 2100 0418 4502 0005 1332";
        // All four parts blank counts as valid with every output empty, so an unfilled account
        // raises no warning.
        QTest::newRow("wholly blank: no account, nothing to warn of")
            << "" << " " << "" << "" << true << "" << "" << "";

        QTest::newRow("check digits that do not match")
            << "2100" << "0345" << "99" << "0200012345" << false << "94"
            << "El D.C. no corresponde a la cuenta: debería ser 94" << "";
        QTest::newRow("first check digit wrong")
            << "2100" << "0418" << "55" << "0200051332" << false << "45"
            << "El D.C. no corresponde a la cuenta: debería ser 45" << "";
        QTest::newRow("second check digit wrong")
            << "2100" << "0418" << "44" << "0200051332" << false << "45"
            << "El D.C. no corresponde a la cuenta: debería ser 45" << "";
        QTest::newRow("check digits missing")
            << "2100" << "0418" << "" << "0200051332" << false << "45"
            << "El D.C. debe tener 2 dígitos: debería ser 45" << "";
        QTest::newRow("one check digit")
            << "2100" << "0418" << "4" << "0200051332" << false << "45"
            << "El D.C. debe tener 2 dígitos: debería ser 45" << "";
        // The letter O in place of a zero fails on its characters, a message apart from a wrong or
        // short D.C., and the right pair is still given.
        QTest::newRow("a letter in the check digits")
            << "2100" << "0418" << "4O" << "0200051332" << false << "45"
            << "El D.C. solo admite dígitos: debería ser 45" << "";
        QTest::newRow("short bank")
            << "210" << "0418" << "45" << "0200051332" << false << ""
            << "El banco debe tener 4 dígitos" << "";
        QTest::newRow("a letter in the branch")
            << "2100" << "04I8" << "45" << "0200051332" << false << ""
            << "La sucursal solo admite dígitos" << "";
        QTest::newRow("long account number")
            << "2100" << "0418" << "45" << "02000513321" << false << ""
            << "La cuenta debe tener 10 dígitos" << "";
        // Several faults are joined with ". " in the order bank, branch, account, and the message
        // says nothing of the D.C. while those parts are malformed.
        QTest::newRow("several parts wrong")
            << "21" << "" << "45" << "020005133" << false << ""
            << "El banco debe tener 4 dígitos. La sucursal debe tener 4 dígitos. La cuenta debe tener 10 dígitos"
            << "";
    }

    void account()
    {
        QFETCH(QString, bank);
        QFETCH(QString, branch);
        QFETCH(QString, checkDigits);
        QFETCH(QString, number);
        QFETCH(bool, valid);
        QFETCH(QString, expected);
        QFETCH(QString, message);
        QFETCH(QString, iban);

        const BankAccountCheck result = BankAccount(bank, branch, checkDigits, number).check();
        QCOMPARE(result.valid, valid);
        QCOMPARE(result.expectedCheckDigits, expected);
        QCOMPARE(result.message, message);
        QCOMPARE(result.formattedIban, iban);
        // The unspaced IBAN must equal the grouped one with its blanks removed.
        QCOMPARE(result.iban, QString(iban).remove(u' '));
        QCOMPARE(BankAccount::checkDigitsFor(bank, branch, number), expected);
        // The IBAN an account gives passes the IBAN check.
        if (!iban.isEmpty())
            QVERIFY(BankAccount::checkIban(result.iban).valid);
    }

    // Input is folded to upper case and blanks anywhere are removed before checking; other
    // countries' IBANs, letters included, pass.
    void iban_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("formatted");

        QTest::newRow("the published example, grouped")
            << "ES91 2100 0418 4502 0005 1332" << true << "" << "ES91 2100 0418 4502 0005 1332";
        QTest::newRow("in one piece, lower case")
            << "es9121000418450200051332" << true << "" << "ES91 2100 0418 4502 0005 1332";
        QTest::newRow("blanks anywhere")
            << " ES 912100 04184502000 51332 " << true << "" << "ES91 2100 0418 4502 0005 1332";
        QTest::newRow("German") << "DE89 3704 0044 0532 0130 00" << true << "" << "DE89 3704 0044 0532 0130 00";
        QTest::newRow("British, letters in the account")
            << "GB82 WEST 1234 5698 7654 32" << true << "" << "GB82 WEST 1234 5698 7654 32";
        QTest::newRow("blank") << "  " << true << "" << "";

        QTest::newRow("wrong check digits")
            << "ES92 2100 0418 4502 0005 1332" << false
            << "Los dígitos de control del IBAN no corresponden: deberían ser 91" << "ES92 2100 0418 4502 0005 1332";
        // Swapping two digits changes the IBAN's checksum, so the warning gives 88 for this text.
        QTest::newRow("two digits swapped")
            << "ES91 2100 0418 4502 0005 3132" << false
            << "Los dígitos de control del IBAN no corresponden: deberían ser 88" << "ES91 2100 0418 4502 0005 3132";
        // A Spanish IBAN whose own check digits fit still fails when the account inside has a
        // wrong D.C., and the warning is the account's.
        QTest::newRow("right IBAN digits around a wrong account")
            << "ES29 2100 0418 4602 0005 1332" << false
            << "El D.C. no corresponde a la cuenta: debería ser 45" << "ES29 2100 0418 4602 0005 1332";
        QTest::newRow("Spanish, too short")
            << "ES91 2100 0418 4502 0005 133" << false
            << "Un IBAN español tiene ES, 2 dígitos de control y los 20 dígitos de la cuenta"
            << "ES91 2100 0418 4502 0005 133";
        QTest::newRow("no country")
            << "9121000418450200051332" << false
            << "El IBAN empieza por el código del país y dos dígitos de control" << "9121 0004 1845 0200 0513 32";
        // Characters other than letters and digits are kept in the grouped form, which is cut
        // every four characters of the unspaced text, hyphens included.
        QTest::newRow("a hyphen")
            << "ES91-2100-0418-4502-0005-1332" << false << "El IBAN solo admite letras y dígitos"
            << "ES91 -210 0-04 18-4 502- 0005 -133 2";
    }

    void iban()
    {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(QString, message);
        QFETCH(QString, formatted);

        const IbanCheck result = BankAccount::checkIban(typed);
        QCOMPARE(result.valid, valid);
        QCOMPARE(result.message, message);
        QCOMPARE(result.formattedIban, formatted);
    }
};

QTEST_GUILESS_MAIN(TestBankAccount)
#include "tst_bankaccount.moc"
