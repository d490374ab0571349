#pragma once

#include "platform/report/PreparedReport.h"

#include <QDialog>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;

namespace zudu::report {

class PageView;

// The modal preview of a prepared report: pages, zoom, find, print with the printer dialog
// and export to PDF. The report must outlive the window.
class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit PreviewWindow(const PreparedReport& report, QWidget* parent = nullptr);

    int pageCount() const { return int(report_.pages.size()); }
    int currentPage() const { return page_; } // 0-based
    void showPage(int index);
    // Scale against the paper's real size (1 = 100 %).
    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    // Next occurrence (case-insensitive) after the last one found; false when there is none.
    bool findNext(const QString& text);
    bool exportTo(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildToolbar(QHBoxLayout* bar);
    void applyZoomChoice(int index);
    void printWithDialog();
    void exportWithDialog();
    void updatePage();
    double fitZoom(bool wholePage) const;

    const PreparedReport& report_;
    int page_ = 0;
    double zoom_ = 1;
    int findPage_ = 0;
    int findItem_ = -1;
    bool fitted_ = false;
    PageView* view_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QSpinBox* spnPagina_ = nullptr;
    QLabel* lblTotal_ = nullptr;
    QComboBox* cmbZoom_ = nullptr;
    QLineEdit* edtLocalizar_ = nullptr;
    QLabel* lblStatus_ = nullptr;
};

} // namespace zudu::report
