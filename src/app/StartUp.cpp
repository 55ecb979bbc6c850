#include "app/StartUp.h"

#include "app/UVisual.h"
#include "pagekit/Utils.h"
#include "data/UdataModule.h"
#include "dataset/DatabaseError.h"
#include "dataset/SpanishLocale.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

void makeExecutableFolderCurrent()
{
    const QString folder = QApplication::applicationDirPath();
    if (!QDir::setCurrent(folder))
        throw DatabaseError(QStringLiteral("No se pudo usar la carpeta del programa (%1).").arg(folder));
}

bool installQtSpanishTranslations(QApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QApplication::installTranslator(translator);
}

int runVestamar(QApplication &app)
{
    QLocale::setDefault(spanishLocale());
    installQtSpanishTranslations(app);
    QApplication::setApplicationName(QStringLiteral("Vestamar"));
    QApplication::setOrganizationName(QStringLiteral("Vestamar"));

    std::unique_ptr<TDataModule2> dataModule;
    std::unique_ptr<TfrmVestamar> window;
    try {
        makeExecutableFolderCurrent();
        dataModule = std::make_unique<TDataModule2>();
        window = std::make_unique<TfrmVestamar>(dataModule.get());
    } catch (const DatabaseError &error) {
        ShowErrorMessage(error.message());
        return 1;
    } catch (const std::exception &error) {
        ShowErrorMessage(QString::fromUtf8(error.what()));
        return 1;
    }
    window->show();
    return app.exec();
}
