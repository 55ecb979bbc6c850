/*
 * Tests ReadRegistryString and WriteRegistryString against a settings file that init redirects
 * into a fresh temporary folder for each test. A read of a name that has no value, or only an
 * empty one, stores the given default and returns it. Writes must round-trip any text, and reads
 * must see what another process wrote between two calls. The stored helper reads the file through
 * a separate QSettings, so each test checks both what the function returns and what a separate
 * reader finds. A store that cannot be created makes reads return the default and writes return
 * false. A non-text value makes a read throw RegistryError.
 */
#include "data/RegistryError.h"
#include "data/URegistryTools.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Every test points the per-user settings at a fresh temporary folder; the
// store is then the file Vestamar/Vestamar.conf inside it.
class TestRegistryTools : public QObject
{
    Q_OBJECT

private:
    // Created in init and dropped in cleanup, which deletes the folder together with the settings
    // file inside it.
    std::unique_ptr<QTemporaryDir> m_dir;

    // Valid only between init and cleanup, while m_dir is set.
    QString storeFile() const { return m_dir->filePath("Vestamar/Vestamar.conf"); }

    // What another program reading the same file finds there.
    QVariant stored(const QString &name) const
    {
        // A fresh QSettings in INI format reads the file itself. A missing key gives a null
        // QVariant, which is distinct from QVariant(QString()) for a key stored with an empty
        // value.
        QSettings file(storeFile(), QSettings::IniFormat);
        return file.contains(name) ? file.value(name) : QVariant();
    }

    // Writes raw bytes without going through QSettings, acting as a hand edit or another program;
    // Truncate drops whatever the file held before.
    void writeStoreFile(const QByteArray &content)
    {
        QFile file(storeFile());
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

private slots:
    void initTestCase()
    {
#ifdef Q_OS_WIN
        // QSKIP in initTestCase skips every test of this class.
        QSKIP("On Windows the store is the user's own registry.");
#endif
        QStandardPaths::setTestModeEnabled(true);
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Redirects user-scope settings into the temporary folder, so the code under test creates
        // the file that storeFile names.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir->path());
    }

    void cleanup() { m_dir.reset(); }

    void firstUseStoresTheDefaults()
    {
        QVERIFY(!QFile::exists(storeFile()));

        // An empty default is still written: afterwards the key exists with an empty value rather
        // than being absent.
        QCOMPARE(ReadRegistryString("LASTEMPRESA", QString()), QString());
        QCOMPARE(ReadRegistryString("LASTCODMONEDA", "EUR"), QString("EUR"));

        QVERIFY(QFile::exists(storeFile()));
        QCOMPARE(stored("LASTEMPRESA"), QVariant(QString()));
        QCOMPARE(stored("LASTCODMONEDA"), QVariant(QString("EUR")));
    }

    void emptyValueCountsAsMissing()
    {
        // The write succeeds and stores an empty string. The next read treats it like a missing
        // key and replaces it on disk with the default.
        QVERIFY(WriteRegistryString("LASTCODMONEDA", QString()));
        QCOMPARE(stored("LASTCODMONEDA"), QVariant(QString()));

        QCOMPARE(ReadRegistryString("LASTCODMONEDA", "EUR"), QString("EUR"));
        QCOMPARE(stored("LASTCODMONEDA"), QVariant(QString("EUR")));
    }

    void writeThenRead_data()
    {
        QTest::addColumn<QString>("value");

        QTest::newRow("company code") << "3";
        QTest::newRow("currency code") << "USD";
        QTest::newRow("comma") << "EUR, USD";
        // Text that begins with @ looks like QSettings' own markers for typed values; it must
        // still come back as the same text.
        QTest::newRow("at sign first") << "@ByteArray(3)";
        QTest::newRow("blanks kept") << " 7 ";
        // Equals sign, semicolon, hash, double quote and backslash each have a meaning in INI
        // syntax; all must come back unchanged.
        QTest::newRow("separators") << "a=b;c#d\"e\\f";
        QTest::newRow("accents") << QString::fromUtf8("PESETA Ñ €");
    }

    void writeThenRead()
    {
        QFETCH(QString, value);

        QVERIFY(WriteRegistryString("LASTCODMONEDA", value));
        QCOMPARE(ReadRegistryString("LASTCODMONEDA", "EUR"), value);
        QCOMPARE(stored("LASTCODMONEDA"), QVariant(value));
    }

    void lastWriteWins()
    {
        QVERIFY(WriteRegistryString("LASTEMPRESA", "3"));
        QVERIFY(WriteRegistryString("LASTEMPRESA", "5"));
        QCOMPARE(ReadRegistryString("LASTEMPRESA", QString()), QString("5"));
        // Writing one key leaves the others alone: LASTCODMONEDA was never written, so its default
        // comes back.
        QCOMPARE(ReadRegistryString("LASTCODMONEDA", "EUR"), QString("EUR"));
    }

    // Another copy of the program may change the file between two calls.
    void readsWhatAnotherProgramWrote()
    {
        QVERIFY(WriteRegistryString("LASTEMPRESA", "3"));
        QCOMPARE(ReadRegistryString("LASTEMPRESA", QString()), QString("3"));

        // Replaces the file behind the program's back, with new values for both keys.
        writeStoreFile("[General]\nLASTEMPRESA=1234\nLASTCODMONEDA=GBP\n");

        // The read returns the new value, so nothing from the earlier call may be kept between
        // calls.
        QCOMPARE(ReadRegistryString("LASTEMPRESA", QString()), QString("1234"));
        QCOMPARE(ReadRegistryString("LASTCODMONEDA", "EUR"), QString("GBP"));
    }

    // A hand-edited file with a broken line still gives and takes values.
    void damagedStoreFile()
    {
        // The section header lacks its closing bracket; the key on the next line must still be
        // found.
        writeStoreFile("[General\nLASTEMPRESA=3\n");

        QCOMPARE(ReadRegistryString("LASTEMPRESA", QString()), QString("3"));
        QVERIFY(WriteRegistryString("LASTCODMONEDA", "USD"));
        QCOMPARE(ReadRegistryString("LASTCODMONEDA", "EUR"), QString("USD"));
        QCOMPARE(ReadRegistryString("LASTEMPRESA", QString()), QString("3"));
    }

    // A folder that cannot be made (a file stands where it should be) is a
    // store that cannot be opened.
    void unwritableStore()
    {
        // A plain file is put where the settings folder should be, so the Vestamar folder and the
        // file below it can never be created.
        QFile blocker(m_dir->filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, blocker.fileName());

        // From here on, any warning logged fails the test, so the failures below must be handled
        // without logging.
        QTest::failOnWarning(QRegularExpression(".*"));
        // Reads give back the default, the write reports false, and nothing from the failed write
        // shows up in the next read.
        QCOMPARE(ReadRegistryString("LASTCODMONEDA", "EUR"), QString("EUR"));
        QCOMPARE(ReadRegistryString("LASTEMPRESA", QString()), QString());
        QVERIFY(!WriteRegistryString("LASTEMPRESA", "3"));
        QCOMPARE(ReadRegistryString("LASTEMPRESA", QString()), QString());

        // The blocker file is still empty, so nothing was written into it.
        QCOMPARE(QFileInfo(blocker.fileName()).size(), 0);
    }

    // The native store keeps typed values beside text (byte arrays, lists,
    // other variants); such a value is not read as text.
    void valueThatIsNotText_data()
    {
        QTest::addColumn<QVariant>("value");

        QTest::newRow("bytes") << QVariant(QByteArray("3"));
        QTest::newRow("list") << QVariant(QStringList{"EUR", "USD"});
        QTest::newRow("date") << QVariant(QDate(2024, 6, 1));
    }

    void valueThatIsNotText()
    {
        QFETCH(QVariant, value);
        {
            // A QSettings with the same organization and application names stores a typed value
            // where the program expects text; leaving the scope writes it out.
            QSettings other(QSettings::NativeFormat, QSettings::UserScope, "Vestamar", "Vestamar");
            other.setValue("LASTCODMONEDA", value);
        }

        // The read must throw RegistryError naming the key rather than return converted text, and
        // it must leave the stored value as it was rather than replace it with the default.
        try {
            ReadRegistryString("LASTCODMONEDA", "EUR");
            QFAIL("the value was read as text");
        } catch (const RegistryError &error) {
            QVERIFY(error.message().contains("LASTCODMONEDA"));
        }
        QCOMPARE(stored("LASTCODMONEDA"), value);
    }
};

QTEST_GUILESS_MAIN(TestRegistryTools)
#include "tst_registrytools.moc"
