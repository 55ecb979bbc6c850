/*
 * Shows the about dialog: the version heading and the product web address link are filled in at
 * construction, and activating the link calls openProductWebPage.
 */
#include "app/UAcercade.h"

#include "app/ProductWebPage.h"
#include "app/ProgramVersion.h"
#include "ui_TfrmAcercade.h"

TfrmAcercade::TfrmAcercade(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmAcercade>())
{
    ui->setupUi(this);
    ui->Label1->setText(QStringLiteral("<h2>Vestamar v%1</h2>").arg(programVersion()));
    ui->Label3->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(ProductWebAddress));
    connect(ui->Label3, &QLabel::linkActivated, this, &TfrmAcercade::Label3Click);
}

TfrmAcercade::~TfrmAcercade() = default;

void TfrmAcercade::Label3Click()
{
    openProductWebPage();
}
