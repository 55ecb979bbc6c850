#pragma once

#include "pagekit/Page.h"
#include "pagekit/RecordActions.h"

class DataSource;

// A page over one register whose Add, Remove, Edit, Save and Cancel are the
// shared record actions on what records() describes; leaving it asks about a
// pending change.
class RegisterPage : public Page
{
public:
    using Page::Page;

    void browse() override { setEditMode(false); }
    void leave() override { leaveRecordPage(records()); }
    bool hasPendingChange() const override;

    // Enables the page's controls for browsing or editing.
    virtual void setEditMode(bool editing) = 0;
    void add() { addRecord(records()); }
    void remove() { removeRecord(records()); }
    void edit() { editRecord(records()); }
    // A register with checks of its own before the shared save overrides it.
    virtual void save() { saveRecord(records()); }
    void cancel() { cancelRecord(records()); }

protected:
    QList<Dataset *> shownDatasets() const override;
    virtual DataSource *recordSource() const = 0;
    virtual RecordPage records() = 0;
};
