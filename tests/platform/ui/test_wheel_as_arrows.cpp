/*
 * Checks that wheel turns move the current row of a focused list. giraRoda() sends its event
 * through QApplication, so the filter installed on qApp sees it before the viewport does. A
 * positive step goes up, a negative one down.
 */
#include "platform/ui/WheelAsArrows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QWheelEvent>

using zudu::ui::WheelAsArrows;

namespace {

void giraRoda(QWidget* alvo, int passo) {
    const QPointF centro = alvo->rect().center();
    QWheelEvent roda(centro, alvo->mapToGlobal(centro), {}, QPoint(0, passo), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(alvo, &roda);
}

} // namespace

TEST(WheelAsArrows, OneNotchMovesTheFocusedListOneRow) {
    WheelAsArrows filtro;
    qApp->installEventFilter(&filtro);
    QListWidget lista;
    lista.addItems({"A", "B", "C", "D"});
    lista.show();
    lista.activateWindow();
    lista.setFocus();
    lista.setCurrentRow(2);
    giraRoda(lista.viewport(), 120);
    EXPECT_EQ(lista.currentRow(), 1);
    giraRoda(lista.viewport(), -120);
    // The second notch takes row 2 to row 3, the last.
    giraRoda(lista.viewport(), -120);
    EXPECT_EQ(lista.currentRow(), 3);
    qApp->removeEventFilter(&filtro);
}
