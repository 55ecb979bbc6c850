#pragma once

#include <QCheckBox>

class DataSource;
class FieldBinding;

// A bound yes/no box: checked for true, unchecked for false or null; each
// click by the user stores true or false in the current row.
class DBCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit DBCheckBox(QWidget *parent = nullptr);

    void bind(DataSource *source, const QString &fieldName);
    DataSource *dataSource() const;
    QString fieldName() const;

    // "Sí" or "No"; empty when the field is null.
    QString displayText() const;

private:
    void showFieldValue();
    void storeClick(bool checked);

    FieldBinding *m_binding;
    bool m_null = true;
};
