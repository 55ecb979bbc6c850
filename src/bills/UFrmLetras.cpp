/*
 * Builds a modal bill picker whose grid is bound to the data module's bill source, with a search
 * box that hides rows not matching the typed words. Each text change restarts a 150 ms single-shot
 * timer, and its timeout runs filterBills. filterBills hides rows, moves the current row onto a
 * visible bill when needed, and enables the accept button only while some bill is shown. The
 * accept handler runs a pending filter first, so it never accepts a bill the typed words exclude.
 */
#include "bills/UFrmLetras.h"

#include "data/UdataModule.h"
#include "dbwidgets/DBGridColumn.h"
#include "ui_TfrmSelectLetra.h"

#include <QTimer>

#include <algorithm>

namespace {

// Case and accents do not count: "garcia" finds "García".
QString searchable(const QString &text)
{
    // NFD splits an accented letter into its base letter and a combining mark; dropping the
    // non-spacing marks keeps only the base letters for case folding.
    QString plain;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            plain.append(c);
    }
    return plain.toCaseFolded();
}

} // namespace

TfrmSelectLetra::TfrmSelectLetra(TDataModule2 *dataModule, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmSelectLetra>()), m_filterDelay(new QTimer(this))
{
    ui->setupUi(this);
    DBGrid *grid = ui->cxGridLetras;
    grid->setDataSource(dataModule->DataSourceLetra);
    // Each column's object name is the fixed prefix plus the field name, which is how the loop
    // below finds the searched columns again.
    const auto column = [grid](const char *field, const QString &title) {
        const QString name = QString::fromLatin1(field);
        return grid->addColumn(QStringLiteral("cxGridLetrasDBTableView") + name, name, title);
    };
    column("codigo", QStringLiteral("Nº letra"));
    column("nombre_cliente", QStringLiteral("Cliente"));
    column("domicilio_cliente", QStringLiteral("Domicilio"));
    column("poblacion_cliente", QStringLiteral("Población"));
    grid->addColumn(QStringLiteral("cxGridLetrasDBTableViewProvinciaCliente"), QStringLiteral("provincia_cliente"),
                    QStringLiteral("Provincia"));
    column("cod_banco_cliente", QStringLiteral("Banco"));
    column("nombre_banco_cliente", QStringLiteral("Nombre del banco"));
    column("cod_sucursal_cliente", QStringLiteral("Sucursal"));
    column("nombre_sucursal_cliente", QStringLiteral("Nombre de la sucursal"));
    column("dc_cliente", QStringLiteral("DC"));
    column("numero_cuenta_cliente", QStringLiteral("Cuenta"));
    column("nombre_empresa", QStringLiteral("Empresa"));
    column("lugar_lib", QStringLiteral("Lugar de libramiento"));
    column("cod_moneda", QStringLiteral("Moneda"))
        ->setLookup(dataModule->DataSourceMoneda, QStringLiteral("codigo"), QStringLiteral("concepto"));
    column("periodic", QStringLiteral("Periodicidad"))
        ->setLookup(dataModule->DataSourcePeriodicidad, QStringLiteral("meses"), QStringLiteral("descripcion"));
    column("n_venc", QStringLiteral("Vencimientos"));
    column("fecha_lib", QStringLiteral("Libramiento"));
    column("fecha_venc", QStringLiteral("Primer vencimiento"));
    column("fecha_acepto", QStringLiteral("Aceptación"));
    column("imp_venc", QStringLiteral("Importe"));
    column("expresadoa", QStringLiteral("A la orden de"));
    column("clausulas", QStringLiteral("Cláusulas"));

    // Only these six columns are searched. imp_venc is searched both as displayed and, through
    // m_amountColumn, with its points removed.
    for (const char *field : {"codigo", "nombre_cliente", "imp_venc", "fecha_lib", "fecha_venc", "fecha_acepto"}) {
        const QString name = QString::fromLatin1(field);
        const int index = int(grid->columns().indexOf(grid->column(QStringLiteral("cxGridLetrasDBTableView") + name)));
        m_searchedColumns.append(index);
        if (name == u"imp_venc")
            m_amountColumn = index;
    }
    // The list is filtered once the clerk pauses, not on every key of a word.
    m_filterDelay->setSingleShot(true);
    m_filterDelay->setInterval(150);
    connect(m_filterDelay, &QTimer::timeout, this, &TfrmSelectLetra::filterBills);
    // Every keystroke restarts the timer, so the filter runs once, 150 ms after the last key.
    connect(ui->editBuscarLetra, &QLineEdit::textChanged, m_filterDelay, qOverload<>(&QTimer::start));

    connect(ui->cxButtonSaveCliente, &QPushButton::clicked, this, &TfrmSelectLetra::cxButtonSaveClienteClick);
    connect(ui->cxButtonCancelCliente, &QPushButton::clicked, this, &TfrmSelectLetra::cxButtonCancelClienteClick);
}

TfrmSelectLetra::~TfrmSelectLetra() = default;

bool TfrmSelectLetra::Execute()
{
    // Set before exec so that closing the dialog any other way, such as Escape or the close box,
    // reports a cancel.
    Cancelled = true;
    exec();
    return !Cancelled;
}

void TfrmSelectLetra::cxButtonSaveClienteClick()
{
    // Enter right after typing picks from the list the typed words give.
    if (m_filterDelay->isActive()) {
        // If the pending filter leaves no bill visible, it disables the accept button and the
        // dialog stays open.
        filterBills();
        if (!ui->cxButtonSaveCliente->isEnabled())
            return;
    }
    Cancelled = false;
    accept();
}

void TfrmSelectLetra::cxButtonCancelClienteClick()
{
    Cancelled = true;
    reject();
}

void TfrmSelectLetra::filterBills()
{
    m_filterDelay->stop();
    DBGrid *grid = ui->cxGridLetras;
    const QAbstractItemModel *model = grid->model();
    // Words get the same normalising as the cell texts. An empty box gives no words, and all_of
    // over no words shows every row.
    const QStringList words = searchable(ui->editBuscarLetra->text()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int firstShown = -1;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList texts;
        for (int column : m_searchedColumns)
            texts << searchable(model->index(row, column).data().toString());
        // An amount is found as typed, with or without thousands points.
        texts << model->index(row, m_amountColumn).data().toString().remove(QLatin1Char('.'));
        // Each word must be a substring of at least one text, but different words may match
        // different columns: "garcia 1234" finds a client García whose amount shows as 1.234,50.
        const bool shown = std::all_of(words.begin(), words.end(), [&texts](const QString &word) {
            return std::any_of(texts.begin(), texts.end(), [&word](const QString &text) { return text.contains(word); });
        });
        grid->setRowHidden(row, !shown);
        if (shown && firstShown < 0)
            firstShown = row;
    }
    const QModelIndex current = grid->currentIndex();
    // The current row moves only when it is missing or now hidden, so a bill already reached stays
    // current while it still matches.
    if (firstShown >= 0 && (!current.isValid() || grid->isRowHidden(current.row())))
        grid->setCurrentIndex(model->index(firstShown, 0));
    ui->cxButtonSaveCliente->setEnabled(firstShown >= 0);
}
