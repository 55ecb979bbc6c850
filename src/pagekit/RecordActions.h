#pragma once

#include <QString>

#include <functional>

class DataSource;
class Dataset;
class QWidget;

// The texts of one register's record actions.
struct RecordMessages
{
    QString addFailed;
    QString removeQuestion;
    QString removeFailed;
    QString editFailed;
    QString saveFailed;
    QString leaveQuestion;
};

// What every register says when its Cancel fails.
extern const QString CancelFailedMessage;

// One register as its record actions see it: the dataset behind its data
// source, the page's edit-mode switch, the editor that takes the focus on Add
// and Edit, its texts, optional steps run on a row just inserted and just
// before a pending row is posted, and an optional check of the pending row
// that says why it cannot be saved (empty when it can).
struct RecordPage
{
    DataSource *source;
    std::function<void(bool editing)> setEditMode;
    QWidget *focusEditor;
    const RecordMessages &messages;
    std::function<void(Dataset &dataset)> afterInsert = {};
    std::function<void(Dataset &dataset)> beforePost = {};
    std::function<QString(const Dataset &dataset)> refusal = {};
};

// The six record actions that every register shares. Each catches its own
// failures and shows the register's fixed message (never the database's
// text), except a save or removal refused because another user changed or
// removed the record, which says so and ends in browsing what is stored now,
// and a database kept busy by another copy of the program, which is named
// after the fixed message. A save the register's check refuses shows why and keeps editing. A failed Add goes back to browsing; a failed Edit, Save or Cancel
// leaves the page editing; Remove ends in browsing once the user said Yes.
void addRecord(const RecordPage &page);
void removeRecord(const RecordPage &page);
void editRecord(const RecordPage &page);
void saveRecord(const RecordPage &page);
void cancelRecord(const RecordPage &page);
// Leaving the page with a change pending asks whether to save it: Yes saves,
// No (or closing the box) cancels. Nothing stops the user from leaving.
void leaveRecordPage(const RecordPage &page);
