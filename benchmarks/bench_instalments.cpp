// Time to generate a bill's instalment schedule through the main window, for
// schedules of 12, 120 and 360 instalments (the most a bill takes), each
// generated over the one it replaces. Prints the median of a few runs. Run it
// with QT_QPA_PLATFORM=offscreen on a machine without a display.
#include "app/UVisual.h"
#include "pagekit/Utils.h"
#include "data/UdataModule.h"
#include "dataset/Table.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Runs = 7;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Every question (replace the schedule?) is answered Yes.
    setMessageResponder([](MessageKind, const QString &) { return true; });

    for (const int count : {12, 120, 360}) {
        QTemporaryDir dir;
        std::vector<double> times;
        {
            TDataModule2 dm(dir.filePath(QStringLiteral("vestamar.db")));
            QSqlQuery(dm.connection())
                .exec(QStringLiteral("INSERT INTO vestamar (codigo, periodic, n_venc, fecha_venc, fecha_acepto, "
                                     "imp_venc) VALUES (1, 1, %1, '2025-01-31 00:00:00', '2025-01-15 00:00:00', "
                                     "10000000)").arg(count));
            dm.ADOTableLetra->close();
            dm.ADOTableLetra->open();
            TfrmVestamar window(&dm);
            window.show();
            window.GoVestamarExecute();
            auto *generate = window.findChild<QAction *>(QStringLiteral("GenerateVencimientos"));
            for (int run = 0; run < Runs; ++run) {
                QElapsedTimer timer;
                timer.start();
                generate->trigger();
                times.push_back(timer.nsecsElapsed() / 1e6);
            }
        }
        std::printf("%5d instalments: %8.1f ms per schedule (median of %d)\n", count, median(times), Runs);
    }
    setMessageResponder({});
    return 0;
}
