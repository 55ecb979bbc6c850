#include "dataset/DatabaseError.h"
#include "dataset/FieldConversion.h"
#include "dataset/JetDialect.h"
#include "dataset/Money.h"
#include "dataset/StoredDateTime.h"
#include "report/Report.h"
#include "report/ReportError.h"
#include "report/ReportTemplate.h"
#include "support/SchemaDatabase.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// Each reader takes one input and says what went wrong with it; nothing when
// the input was read as the reader promises or refused in the ordinary way.
using Reader = std::function<QString(const QByteArray &)>;

// A translated statement runs, or fails as a statement; the functions it
// calls never read past what they were given. Whatever it changes is undone.
QString readJet(const QSqlDatabase &db, const QByteArray &input)
{
    const QString statement = translateJetToSqlite(QString::fromUtf8(input));
    QSqlQuery(db).exec(QStringLiteral("BEGIN"));
    QSqlQuery query(db);
    if (query.exec(statement)) {
        while (query.next())
            query.value(0);
    }
    query.finish();
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    return {};
}

// A loaded layout, saved and loaded again, saves the same.
QString readTemplate(const QByteArray &input)
{
    Report report;
    try {
        ReportTemplate::fromJson(input, QStringLiteral("fuzz.rtm"), report);
    } catch (const ReportError &) {
        return {};
    }
    const QByteArray saved = ReportTemplate::toJson(report);
    Report again;
    try {
        ReportTemplate::fromJson(saved, QStringLiteral("saved.rtm"), again);
    } catch (const ReportError &error) {
        return QStringLiteral("a saved layout does not load: ") + error.message();
    }
    if (ReportTemplate::toJson(again) != saved)
        return QStringLiteral("a saved layout loads as another");
    return {};
}

// An amount read gives back text that reads as the same amount.
QString readAmount(const QByteArray &input)
{
    const std::optional<Money> money = Money::parse(QString::fromUtf8(input));
    if (money && Money::parse(money->toEditString()) != money)
        return QStringLiteral("%1 does not read back").arg(money->toEditString());
    return {};
}

// A stored date is read whole: what was read, written out, is the text
// itself (but for a 'T' and a fraction of a second), and SQL's Format sees
// the same date. A typed date shows as text that reads as the same date.
QString readDate(const QSqlDatabase &db, const QByteArray &input)
{
    const QString text = QString::fromUtf8(input);
    const QDateTime stored = StoredDateTime::read(text);
    if (stored.isValid()) {
        const QString written = stored.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const bool whole = text.size() == 10 ? text == written.left(10)
                                             : text.left(10) == written.left(10) && text.mid(11, 8) == written.mid(11);
        if (!whole)
            return QStringLiteral("stored date read as %1").arg(written);
    }
    QSqlQuery format(db);
    format.prepare(QStringLiteral("SELECT jet_format(?, 'ddmmyyyy')"));
    format.addBindValue(text);
    if (format.exec() && format.next()) {
        const QString expected = stored.isValid() ? stored.toString(QStringLiteral("ddMMyyyy")) : text;
        if (format.value(0).toString() != expected)
            return QStringLiteral("Format gives %1").arg(format.value(0).toString());
    }
    try {
        const QVariant typed = FieldConversion::fromText(FieldKind::DateTime, text, QStringLiteral("fecha"));
        if (typed.isNull())
            return {};
        const QString shown = FieldConversion::editText(FieldKind::DateTime, typed);
        if (FieldConversion::fromText(FieldKind::DateTime, shown, QStringLiteral("fecha")) != typed)
            return QStringLiteral("typed date shown as %1 reads otherwise").arg(shown);
    } catch (const DatabaseError &) {
    }
    return {};
}

QString escaped(const QByteArray &input)
{
    QString out;
    for (const char c : input.left(200)) {
        if (c >= 0x20 && c < 0x7f)
            out += QLatin1Char(c);
        else
            out += QStringLiteral("\\x%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
    }
    return input.size() > 200 ? out + QStringLiteral("…") : out;
}

// Pieces a mutation may put into an input of each reader.
const QList<QByteArray> &tokensOf(const QString &reader)
{
    static const QHash<QString, QList<QByteArray>> tokens{
        {QStringLiteral("jet"),
         {"\"", "\"\"", "[", "]", "(", ")", ",", " + ", "-", "IIf(", "isNull(", "Mid$(", "Format(", "DELETE * FROM ",
          "TRUE", "FALSE", ".", QByteArray(1, '\0'), "'", "--", "/*", "9223372036854775807", "1e308", "\xc3\xb1",
          "\xf0\x9d\x84\x9e"}},
        {QStringLiteral("template"),
         {"{", "}", "[", "]", ",", ":", "\"", "null", "true", "1e400", "-1", "3e9", "2147483648", "\"pageLimit\":",
          "\"bands\":", "\"elements\":", "\"report\":", "\"type\":\"subReport\"", "\\u0000", "0.5"}},
        {QStringLiteral("amount"), {"-", "+", ",", ".", "0", "9", "922337203685477", "5808", " ", "e", QByteArray(1, '\0')}},
        {QStringLiteral("date"), {"-", ":", "/", "T", ".", " ", "0", "9", "O", "29", "02", "24", "60", "\xd9\xa3"}},
    };
    return tokens.find(reader).value();
}

QByteArray mutate(QByteArray input, const QList<QByteArray> &tokens, const QList<QByteArray> &others,
                  QRandomGenerator &random)
{
    const int changes = random.bounded(1, 5);
    for (int i = 0; i < changes; ++i) {
        const int at = input.isEmpty() ? 0 : random.bounded(int(input.size()) + 1);
        switch (random.bounded(6)) {
        case 0:
            if (at < input.size())
                input[at] = char(input[at] ^ (1 << random.bounded(8)));
            break;
        case 1:
            input.insert(at, char(random.bounded(256)));
            break;
        case 2:
            input.remove(at, random.bounded(1, 16));
            break;
        case 3:
            input.insert(at, input.mid(at, random.bounded(1, 64)));
            break;
        case 4:
            input.insert(at, tokens.at(random.bounded(int(tokens.size()))));
            break;
        default: {
            const QByteArray &other = others.at(random.bounded(int(others.size())));
            input = input.left(at) + other.mid(random.bounded(int(other.size()) + 1));
            break;
        }
        }
    }
    return input;
}

} // namespace

// Hostile inputs kept in tests/dataset/fuzz-corpus, one file each, in a
// folder per reader: the Jet statement translation (run on a database of
// the program's schema), the template loader, the amount reader and the date
// readers. Each must be read as its reader promises or refused in the
// ordinary way. With VESTAMAR_FUZZ_INPUTS set, that many inputs mutated from
// the corpus follow (scripts/soak-database, built with sanitizers).
class TestFuzzReplay : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
    QMap<QString, QList<QByteArray>> m_corpus;

    Reader readerFor(const QString &name) const
    {
        const QSqlDatabase db = m_db;
        if (name == u"jet")
            return [db](const QByteArray &input) { return readJet(db, input); };
        if (name == u"template")
            return readTemplate;
        if (name == u"amount")
            return readAmount;
        return [db](const QByteArray &input) { return readDate(db, input); };
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_db = openSchemaDatabase(QStringLiteral("fuzz"), m_dir.filePath(QStringLiteral("fuzz.db")));
        const QDir root(sourceTreePath(QStringLiteral("tests/dataset/fuzz-corpus")));
        for (const QString &reader : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QDir folder(root.filePath(reader));
            for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
                QFile file(folder.filePath(name));
                QVERIFY(file.open(QIODevice::ReadOnly));
                m_corpus[reader].append(file.readAll());
            }
        }
        QCOMPARE(m_corpus.keys().size(), 4);
    }

    void cleanupTestCase()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("fuzz"));
    }

    void corpus_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QByteArray>("input");
        const QDir root(sourceTreePath(QStringLiteral("tests/dataset/fuzz-corpus")));
        for (auto it = m_corpus.cbegin(); it != m_corpus.cend(); ++it) {
            const QStringList names = QDir(root.filePath(it.key())).entryList(QDir::Files, QDir::Name);
            for (int i = 0; i < names.size(); ++i)
                QTest::newRow(qPrintable(it.key() + u'/' + names.at(i))) << it.key() << it.value().at(i);
        }
    }

    void corpus()
    {
        QFETCH(QString, reader);
        QFETCH(QByteArray, input);
        const QString problem = readerFor(reader)(input);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void mutations()
    {
        const int inputs = qEnvironmentVariableIntValue("VESTAMAR_FUZZ_INPUTS");
        if (inputs <= 0)
            QSKIP("a long run: set VESTAMAR_FUZZ_INPUTS (scripts/soak-database)");
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        const QStringList readers = m_corpus.keys();
        QStringList failures;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < inputs; ++i) {
            const QString reader = readers.at(random.bounded(int(readers.size())));
            const QList<QByteArray> &entries = m_corpus.value(reader);
            const QByteArray input = mutate(entries.at(random.bounded(int(entries.size()))), tokensOf(reader),
                                            entries, random);
            const QString problem = readerFor(reader)(input);
            if (!problem.isEmpty())
                failures.append(QStringLiteral("%1 \"%2\": %3").arg(reader, escaped(input), problem));
        }
        qInfo("fuzz (seed %u): inputs %d, failures %lld, %.1f s", seed, inputs, qint64(failures.size()),
              timer.elapsed() / 1000.0);
        for (const QString &failure : std::as_const(failures).first(std::min<qsizetype>(failures.size(), 20)))
            qInfo("%s", qPrintable(failure));
        QCOMPARE(failures.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestFuzzReplay)
#include "tst_fuzzreplay.moc"
