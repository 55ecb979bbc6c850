/*
 * Checks TaxId::check against a table of typed identifiers, one data row each. Every row gives the
 * expected validity, the kind recognised, the warning text and the normalized form. The rows cover
 * accepted spellings (lower case, hyphens, blanks), wrong or missing control characters, and
 * shapes that match no kind.
 */
#include "reference/TaxId.h"

#include <QTest>

using Kind = TaxIdCheck::Kind;
// Registers Kind so that it can be used as a QTest column and read with QFETCH.
Q_DECLARE_METATYPE(TaxIdCheck::Kind)

// NIF, NIE and CIF as typed on the clients and companies pages: which pass,
// and what the warning says of those that do not.
class TestTaxId : public QObject
{
    Q_OBJECT

private slots:
    void check_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("normalized");

        QTest::newRow("NIF") << "12345678Z" << true << Kind::Nif << "NIF válido" << "12345678Z";
        // Normalizing upper-cases the text and drops hyphens and blanks, so "12345678-z" becomes
        // "12345678Z".
        QTest::newRow("NIF, lower case with a hyphen") << "12345678-z" << true << Kind::Nif << "NIF válido" << "12345678Z";
        QTest::newRow("NIF with blanks") << " 1234 5678 Z " << true << Kind::Nif << "NIF válido" << "12345678Z";
        QTest::newRow("NIF with leading zeros") << "00000000T" << true << Kind::Nif << "NIF válido" << "00000000T";
        // Invalid input keeps its normalized text, and the message names the letter that the
        // digits call for.
        QTest::newRow("NIF, wrong letter")
            << "12345678A" << false << Kind::Nif << "La letra del NIF no corresponde: debería ser Z" << "12345678A";
        // Eight digits with no letter are still recognised as a NIF, and the message asks for the
        // letter.
        QTest::newRow("NIF without its letter")
            << "12345678" << false << Kind::Nif << "Falta la letra del NIF: debería ser Z" << "12345678";

        QTest::newRow("NIE with X") << "X1234567L" << true << Kind::Nie << "NIE válido" << "X1234567L";
        QTest::newRow("NIE with Y") << "y-1234567-x" << true << Kind::Nie << "NIE válido" << "Y1234567X";
        QTest::newRow("NIE with Z") << "Z1234567R" << true << Kind::Nie << "NIE válido" << "Z1234567R";
        QTest::newRow("NIE, wrong letter")
            << "X1234567A" << false << Kind::Nie << "La letra del NIE no corresponde: debería ser L" << "X1234567A";

        // The first letter decides the control: B takes a digit, Q a letter, and G accepts either.
        QTest::newRow("CIF, digit control") << "B12345674" << true << Kind::Cif << "CIF válido" << "B12345674";
        QTest::newRow("CIF, lower case, hyphen") << "a-58818501" << true << Kind::Cif << "CIF válido" << "A58818501";
        QTest::newRow("CIF, letter control") << "Q2826000H" << true << Kind::Cif << "CIF válido" << "Q2826000H";
        QTest::newRow("CIF, either control as digit") << "G12345674" << true << Kind::Cif << "CIF válido" << "G12345674";
        QTest::newRow("CIF, either control as letter") << "G1234567D" << true << Kind::Cif << "CIF válido" << "G1234567D";
        QTest::newRow("CIF, wrong digit")
            << "B12345675" << false << Kind::Cif << "El control del CIF no corresponde: debería ser 4" << "B12345675";
        // G1234567D passes while B1234567D fails: the digits are the same, but only G accepts the
        // control as a letter.
        QTest::newRow("CIF, a letter where a digit must be")
            << "B1234567D" << false << Kind::Cif << "El control del CIF no corresponde: debería ser 4" << "B1234567D";
        QTest::newRow("CIF, a digit where a letter must be")
            << "Q28260008" << false << Kind::Cif << "El control del CIF no corresponde: debería ser H" << "Q28260008";
        // When either kind of control would be allowed, the message gives both, "4 o D".
        QTest::newRow("CIF, wrong control of either kind")
            << "G1234567E" << false << Kind::Cif << "El control del CIF no corresponde: debería ser 4 o D" << "G1234567E";
        QTest::newRow("CIF without its control")
            << "B1234567" << false << Kind::Cif << "Falta el control del CIF: debería ser 4" << "B1234567";

        // Every row of kind Unknown gets this one message, whatever shape it fails on.
        const QString shapes = QStringLiteral("No tiene la forma de un NIF (8 cifras y una letra), un NIE (X, Y o Z, "
                                              "7 cifras y una letra) ni un CIF (una letra, 7 cifras y un control)");
        QTest::newRow("too short") << "1234567Z" << false << Kind::Unknown << shapes << "1234567Z";
        QTest::newRow("not an organisation letter") << "I12345674" << false << Kind::Unknown << shapes << "I12345674";
        // Only hyphens and blanks are removed, so the dots stay and "B-12.345.674" normalizes to
        // "B12.345.674".
        QTest::newRow("a dot") << "B-12.345.674" << false << Kind::Unknown << shapes << "B12.345.674";
        // Blank input counts as valid, with an empty message and empty normalized text, so an
        // empty field raises no warning.
        QTest::newRow("blank: nothing to warn of") << "  " << true << Kind::Unknown << "" << "";
    }

    void check()
    {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(Kind, kind);
        QFETCH(QString, message);
        QFETCH(QString, normalized);

        const TaxIdCheck result = TaxId::check(typed);
        QCOMPARE(result.valid, valid);
        QCOMPARE(result.kind, kind);
        QCOMPARE(result.message, message);
        QCOMPARE(result.normalized, normalized);
    }
};

// Needs no widgets, so no QApplication is created.
QTEST_GUILESS_MAIN(TestTaxId)
#include "tst_taxid.moc"
