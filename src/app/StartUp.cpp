/*
 * Takes the program from a parsed command line either to a running main window or to a printed
 * bill. runVestamar sets the Spanish locale and Qt's translations first, then sends --print-bill
 * to printBillFromCommandLine, which reports failures on standard error, or else opens the data
 * module through openDataModule and builds the window, which reports failures in an error box.
 * Both paths make the executable's folder current before startUpLocation picks the database, so a
 * relative database path is resolved beside the program.
 */
#include "app/StartUp.h"

#include "app/BillPdfCommand.h"
#include "app/ServerPasswordDialog.h"
#include "app/UVisual.h"
#include "pagekit/Utils.h"
#include "data/DatabaseServerError.h"
#include "data/ProgramFolders.h"
#include "data/UdataModule.h"
#include "dataset/DatabaseError.h"
#include "dataset/SpanishLocale.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

#include <cstdio>

#include <memory>

void makeExecutableFolderCurrent()
{
    const QString folder = QApplication::applicationDirPath();
    if (!QDir::setCurrent(folder))
        throw DatabaseError(QStringLiteral("No se pudo usar la carpeta del programa (%1).").arg(folder));
}

bool installQtSpanishTranslations(QApplication &app)
{
    // The translator is parented to the application, which then owns it; on a failed load it is
    // deleted here so nothing is left installed.
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QApplication::installTranslator(translator);
}

std::unique_ptr<TDataModule2> openDataModule(const DatabaseLocation &location, const PasswordQuestion &askPassword)
{
    // The first attempt passes an empty password, so the connection uses whatever the server's
    // client finds on its own; a typed password is only asked for after a refusal.
    QString password;
    for (;;) {
        try {
            return std::make_unique<TDataModule2>(location, password);
        } catch (const DatabaseServerError &error) {
            // Any other server error, and any other exception type, reaches the caller unchanged;
            // only a refused password loops back.
            if (error.reason() != DatabaseServerError::Reason::PasswordRefused)
                throw;
            const std::optional<QString> typed =
                askPassword(location.serverSettings(), password.isEmpty() ? QString() : error.message());
            // A cancelled question gives a null module, and runVestamar then ends with status 1
            // and no error box.
            if (!typed)
                return nullptr;
            password = *typed;
        }
    }
}

DatabaseLocation startUpLocation(const CommandLine &line)
{
    DatabaseLocation location = line.database().value_or(DatabaseLocation());
    // Without --database the location saved in the user's settings replaces the default.
    if (!line.database()) {
        QSettings settings;
        location = DatabaseLocation::load(settings);
    }
    // A file location with an empty path falls back to the ProgramFolders database path; a server
    // location is returned as it is.
    if (!location.isServer() && location.filePath().isEmpty())
        return DatabaseLocation::file(ProgramFolders().databasePath());
    return location;
}

namespace {

// No window shows on the command line: a database that cannot be used is
// told on the standard error.
int printBillFromCommandLine(const CommandLine &line)
{
    // Both catch branches only store the message, so a single print to standard error and a status
    // of 1 follow either failure.
    QString failure;
    try {
        makeExecutableFolderCurrent();
        // This path takes the location's password as it stands and never shows a password
        // question.
        TDataModule2 dataModule(startUpLocation(line));
        return printBillToPdf(dataModule, line.billCode(), line.pdfFileName());
    } catch (const DatabaseError &error) {
        failure = error.message();
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    std::fputs((failure + u'\n').toLocal8Bit().constData(), stderr);
    return 1;
}

} // namespace

int runVestamar(QApplication &app, const CommandLine &line)
{
    // The locale is set before anything can format a number or date.
    QLocale::setDefault(spanishLocale());
    installQtSpanishTranslations(app);
    QApplication::setApplicationName(QStringLiteral("Vestamar"));
    QApplication::setOrganizationName(QStringLiteral("Vestamar"));

    // The bill path returns before any window or password dialog can be created.
    if (line.request() == CommandLine::Request::PrintBill)
        return printBillFromCommandLine(line);

    std::unique_ptr<TDataModule2> dataModule;
    // The window is declared after the data module, so it is destroyed first while the module it
    // points to still exists.
    std::unique_ptr<TfrmVestamar> window;
    try {
        makeExecutableFolderCurrent();
        dataModule = openDataModule(startUpLocation(line), [](const ServerSettings &settings, const QString &failure) {
            return askServerPassword(settings, failure);
        });
        if (!dataModule)
            return 1;
        window = std::make_unique<TfrmVestamar>(dataModule.get());
    } catch (const DatabaseError &error) {
        ShowErrorMessage(error.message());
        return 1;
    } catch (const std::exception &error) {
        ShowErrorMessage(QString::fromUtf8(error.what()));
        return 1;
    }
    window->show();
    // The daily copy runs after the window is shown, so its status-bar message is visible;
    // makeDailyBackup handles its own failures and never ends start-up.
    window->makeDailyBackup(QDate::currentDate());
    return app.exec();
}
