#pragma once

#include "platform/ui/GridModel.h"

#include <QTableView>

namespace zudu::ui {

// A read-only grid over a GridModel, one row selected at a time, sorted by clicks on the column
// titles: a plain click sorts by that column alone and titles it " (1)"; a click with Ctrl held
// adds a column not yet in the sort, titled "  (n)" with its place n (two blanks), and sorts by
// all of them in that order. Every field sorts ascending; no new query is made.
class SortableGrid : public QTableView {
    Q_OBJECT
public:
    explicit SortableGrid(QWidget* parent = nullptr);

    void setGridModel(GridModel* model);
    GridModel* gridModel() const { return model_; }

    // The shown row under the cursor, or -1.
    int currentRowIndex() const;
    void setCurrentRowIndex(int row);

    // What a title click does; `addToSort` is the Ctrl-held case.
    void titleClicked(int column, bool addToSort);
    // Puts back the initial titles (RestauraTitulos) and drops the sort.
    void restoreTitles();

signals:
    void sorted(const QStringList& fields);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GridModel* model_ = nullptr;
    bool ctrlHeld_ = false;
};

} // namespace zudu::ui
