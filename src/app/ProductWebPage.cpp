/*
 * Opens the product's web address through the desktop's default handler.
 */
#include "app/ProductWebPage.h"

#include <QDesktopServices>
#include <QUrl>

void openProductWebPage()
{
    QDesktopServices::openUrl(QUrl(ProductWebAddress));
}
