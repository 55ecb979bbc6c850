#pragma once

#include <QDoubleSpinBox>

class DataSource;
class FieldBinding;

// A bound number editor with decimals (page margins in millimetres): Spanish
// decimal comma, two decimals and 0 to 999,99 unless the caller sets others.
// A null field shows an empty box. Each value the user types or steps to is
// stored at once through the field's text conversion; an emptied box stores
// nothing, and leaving it shows the field's value again.
class DBSpinEdit : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit DBSpinEdit(QWidget *parent = nullptr);

    void bind(DataSource *source, const QString &fieldName);
    DataSource *dataSource() const;
    QString fieldName() const;

    // "12,50"; empty when the field is null.
    QString displayText() const;

    QString textFromValue(double value) const override;

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showFieldValue();
    void storeValue(double value);
    void storeTypedText(const QString &text);

    FieldBinding *m_binding;
    bool m_null = true;
    bool m_showing = false;
};
