#pragma once

#include "pagekit/Page.h"

#include <QDate>

#include <functional>
#include <memory>

namespace Ui { class pageCartera; }
class FormPrinting;
class PortfolioModel;
class QComboBox;
class TDataModule2;
struct PortfolioFilter;

// The portfolio: every instalment due in a period, of a company, client or
// currency, printed or not; the choice of those to print in one run, their
// totals, the listing and the CSV export.
class PortfolioPage : public Page
{
    Q_OBJECT

public:
    // openBill shows the given bill on the bills page.
    PortfolioPage(TDataModule2 *dataModule, FormPrinting *printing, std::function<void(qint64 bill)> openBill,
                  QWidget *parent = nullptr);
    ~PortfolioPage() override;

    void browse() override;
    // The lists and the instalments are read again; the filter stays.
    void refresh() override { browse(); }

    PortfolioModel &model() { return *m_model; }
    // Shows the instalments due in the month of `day`.
    void showMonth(const QDate &day);
    void printChosen(int destination);
    void showListing();
    void saveListing();
    void exportCsv();

private:
    void applyFilter();
    void showTotals();
    PortfolioFilter currentFilter() const;
    QString filterText() const;
    QString companyText() const;
    // "2026-12": the month the file names propose.
    QString monthTag() const;
    void fillCombo(QComboBox *combo, const QString &allText, const QString &statement);

    std::unique_ptr<Ui::pageCartera> ui;
    TDataModule2 *const dm;
    FormPrinting *const m_printing;
    std::function<void(qint64)> m_openBill;
    PortfolioModel *m_model;
    bool m_filling = false;
};
