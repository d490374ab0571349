#pragma once

#include <QComboBox>
#include <QStandardItemModel>

namespace zudu::ui {

// A drop-down list whose items carry check boxes; the closed box shows the ticked items'
// texts joined by ", " (or the placeholder when none is ticked). A click on an item ticks or
// unticks it and leaves the list open.
class CheckableCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CheckableCombo(QWidget* parent = nullptr);

    void addCheckItem(const QString& text, const QVariant& data = {}, bool checked = false);
    bool isChecked(int index) const;
    void setChecked(int index, bool checked);
    void setAllChecked(bool checked);
    QStringList checkedTexts() const;
    QVariantList checkedData() const;
    void setPlaceholder(const QString& text);

signals:
    void checkedChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QStandardItemModel* items_;
    QString placeholder_;
};

} // namespace zudu::ui
