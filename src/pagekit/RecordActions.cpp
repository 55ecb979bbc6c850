/*
 * Runs the record commands of a page on the dataset behind its data source, showing a message for
 * each failure instead of letting it escape. The commands turn the page's edit mode on before
 * touching the dataset or off afterwards. saveRecord lets the error kind decide whether the page
 * stays in edit mode.
 */
#include "pagekit/RecordActions.h"

#include "pagekit/Utils.h"
#include "dataset/DataSource.h"
#include "dataset/DatabaseBusy.h"
#include "dataset/RowConflict.h"

#include <QWidget>

namespace {

Dataset &datasetOf(const RecordPage &page)
{
    // Dereferences without a check, so the page's source must have a dataset.
    return *page.source->dataset();
}

void focus(const RecordPage &page)
{
    if (page.focusEditor)
        page.focusEditor->setFocus(Qt::OtherFocusReason);
}

} // namespace

const QString CancelFailedMessage = QStringLiteral("No se pudo cancelar la operación o no existía operación en curso.");

void addRecord(const RecordPage &page)
{
    try {
        // Edit mode goes on before insert, and back off if insert or afterInsert throws.
        page.setEditMode(true);
        Dataset &dataset = datasetOf(page);
        dataset.insert();
        if (page.afterInsert)
            page.afterInsert(dataset);
        focus(page);
    } catch (const std::exception &) {
        ShowErrorMessage(page.messages.addFailed);
        page.setEditMode(false);
    }
}

void removeRecord(const RecordPage &page)
{
    if (!ConfirmMessage(page.messages.removeQuestion))
        return;
    try {
        datasetOf(page).remove();
    } catch (const RowConflict &conflict) {
        ShowErrorMessage(conflict.message());
    } catch (const DatabaseBusy &busy) {
        ShowErrorMessage(page.messages.removeFailed + u' ' + busy.message());
    } catch (const std::exception &) {
        ShowErrorMessage(page.messages.removeFailed);
    }
    // Edit mode goes off whether or not the removal succeeded, but stays as it is when the user
    // declines.
    page.setEditMode(false);
}

void editRecord(const RecordPage &page)
{
    try {
        page.setEditMode(true);
        datasetOf(page).edit();
        focus(page);
    } catch (const std::exception &) {
        ShowErrorMessage(page.messages.editFailed);
    }
}

void saveRecord(const RecordPage &page)
{
    try {
        Dataset &dataset = datasetOf(page);
        if (dataset.isEditing()) {
            // A non-empty refusal keeps the row in editing with nothing posted, and puts focus
            // back on the editor.
            const QString refused = page.refusal ? page.refusal(dataset) : QString();
            if (!refused.isEmpty()) {
                ShowInfoMessage(refused);
                focus(page);
                return;
            }
            if (page.beforePost)
                page.beforePost(dataset);
            dataset.post();
        }
        page.setEditMode(false);
    } catch (const RowConflict &conflict) {
        // The dataset dropped the change and shows what is stored now.
        ShowErrorMessage(conflict.message());
        page.setEditMode(false);
    } catch (const DatabaseBusy &busy) {
        ShowErrorMessage(page.messages.saveFailed + u' ' + busy.message());
    } catch (const std::exception &) {
        ShowErrorMessage(page.messages.saveFailed);
    }
}

void cancelRecord(const RecordPage &page)
{
    try {
        datasetOf(page).cancel();
        page.setEditMode(false);
    } catch (const std::exception &) {
        ShowErrorMessage(CancelFailedMessage);
    }
}

void leaveRecordPage(const RecordPage &page)
{
    // Nothing is asked when the dataset is not editing; otherwise the user's answer chooses save
    // or cancel.
    if (!datasetOf(page).isEditing())
        return;
    if (ConfirmMessage(page.messages.leaveQuestion))
        saveRecord(page);
    else
        cancelRecord(page);
}
