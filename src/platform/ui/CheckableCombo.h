#pragma once

#include <QComboBox>
#include <QStandardItemModel>

namespace zudu::ui {

// A drop-down list whose items carry check boxes; the closed box shows the ticked items'
// texts joined by ", " (or the placeholder when none is ticked). A click or Space on an item of
// the open list ticks or unticks it and leaves the list open. Its own pop-up menu ticks all,
// unticks all and inverts the ticks.
class CheckableCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CheckableCombo(QWidget* parent = nullptr);

    void addCheckItem(const QString& text, const QVariant& data = {}, bool checked = false);
    bool isChecked(int index) const;
    void setChecked(int index, bool checked);
    void setAllChecked(bool checked);
    void invertChecks();
    QStringList checkedTexts() const;
    QVariantList checkedData() const;
    void setPlaceholder(const QString& text);

signals:
    void checkedChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void toggle(const QModelIndex& index);

    QStandardItemModel* items_;
    QString placeholder_;
};

} // namespace zudu::ui
