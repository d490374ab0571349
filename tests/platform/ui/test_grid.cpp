/*
 * Runs a five-row table through typed filters, a fixed condition and sort orders, first on a bare
 * RowTable and then through a GridModel shown in a SortableGrid. The row checks compare lists of
 * codes, which codigos() reads in display order, so one list shows both which rows are visible and
 * how they are sorted. In the grid tests, Grade joins model and widget, and real mouse clicks and
 * a key press take the same path as a user's input. The expectations then read the titles, the
 * cell roles and the table under the model.
 */
#include "platform/ui/GridModel.h"
#include "platform/ui/RowTable.h"
#include "platform/ui/SortableGrid.h"

#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

using namespace zudu;
using zudu::db::Value;

namespace {

// CODIGO, NOME, CIDADE, ATIVO; loaded in this order.
std::vector<std::vector<Value>> linhas() {
    // The load order of codes, 3, 1, 2, 10, 4, differs from the result of each sort tested below,
    // so a sort that did nothing would fail. Code 10 has a null city, which the null ordering
    // check relies on.
    return {{3, "ÁGUA BRANCA LTDA", "SANTOS", "S"},
            {1, "zeca materiais", "CAMPINAS", "N"},
            {2, "Bruno", "SANTOS", "S"},
            {10, "ana paula", Value(), "S"},
            {4, "ÂNGELA", "CAMPINAS", "N"}};
}
const QStringList kCampos = {"CODIGO", "NOME", "CIDADE", "ATIVO"};

QList<int> codigos(const ui::RowTable& t) {
    QList<int> c;
    // A visible position is not a row index for value(): sourceRow() must translate it first, or a
    // filtered or sorted table would give the codes of the wrong rows.
    for (int r = 0; r < t.visibleCount(); ++r)
        c << t.value(t.sourceRow(r), 0).toInt();
    return c;
}

TEST(RowTable, TypedFiltersOneAtATime) {
    ui::RowTable t;
    t.load(kCampos, linhas());
    using M = ui::FilterMatch;
    struct Caso {
        const char* campo;
        M tipo;
        const char* texto;
        bool ligado;
        QList<int> esperado;
    };
    const Caso casos[] = {
        {"NOME", M::Contains, "AN", true, {3, 10}}, // no case; "ÂNGELA" is not "AN"
        {"nome", M::BeginsWith, "ZECA", true, {1}}, // field name in any case
        {"NOME", M::EndsWith, "LTDA", true, {3}},
        {"CODIGO", M::EqualsNumber, "10", true, {10}},
        {"CODIGO", M::EqualsNumber, "1X", false, {3, 1, 2, 10, 4}}, // dropped silently
        {"CIDADE", M::Contains, "", false, {3, 1, 2, 10, 4}},       // empty: every row
        {"CIDADE", M::Contains, "sant", true, {3, 2}},
        {"NADA", M::Contains, "X", false, {3, 1, 2, 10, 4}},
    };
    // One table serves all the cases in turn, so a refused filter must also remove the one before
    // it. After "10" leaves a single row, "1X" returns false and all five rows are back.
    for (const Caso& c : casos) {
        EXPECT_EQ(t.setTypedFilter(ui::TypedFilter{c.campo, c.tipo, c.texto}), c.ligado) << c.texto;
        EXPECT_EQ(codigos(t), c.esperado) << c.campo << " " << c.texto;
        EXPECT_EQ(t.loadedCount(), 5);
    }
}

TEST(RowTable, StableSortByFieldsInOrderWithFiltersAndFixedConditions) {
    ui::RowTable t;
    t.load(kCampos, linhas());
    // Plain code point order would put "Á" and "Â" after "z", and "ana" after "Bruno". Collation
    // gives ÁGUA, ana, ÂNGELA, Bruno, zeca.
    t.sortBy({"NOME"});
    EXPECT_EQ(codigos(t), QList<int>({3, 10, 4, 2, 1})) << "pt-BR collation, case ignored";
    t.sortBy({"CIDADE", "CODIGO"});
    EXPECT_EQ(codigos(t), QList<int>({10, 1, 4, 2, 3})) << "nulls first, then by code";
    // Ties fall back to load order, not to the previous sort: the "S" rows come out as 3, 2, 10,
    // although the sort before had them as 10, 2, 3.
    t.sortBy({"ATIVO"});
    EXPECT_EQ(codigos(t), QList<int>({1, 4, 3, 2, 10})) << "stable: load order within ties";
    t.setFixedCondition("ATIVO", "S");
    // Both conditions must hold. "S" leaves 3, 2 and 10, and the typed "A" then drops Bruno.
    t.setTypedFilter(ui::TypedFilter{"NOME", ui::FilterMatch::Contains, "A"});
    EXPECT_EQ(codigos(t), QList<int>({3, 10}));
    t.setTypedFilter(std::nullopt);
    EXPECT_EQ(codigos(t), QList<int>({3, 2, 10}))
        << "the fixed condition holds without a typed one";
    t.load(kCampos, linhas());
    EXPECT_EQ(codigos(t), QList<int>({3, 2, 10})) << "a reload keeps order and fixed condition";
}

struct Grade {
    Grade() {
        modelo.setColumns({{"CODIGO", "Código", {}, Qt::AlignRight, false},
                           {"NOME", "Nome", {}, {}, false},
                           {"CIDADE", "Cidade", {}, {}, false},
                           {"ATIVO", "Ativo", {}, {}, true}});
        modelo.load(kCampos, linhas());
        grade.setGridModel(&modelo);
        grade.resize(600, 300);
        grade.show();
    }
    void clicaTitulo(int coluna, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QHeaderView* h = grade.horizontalHeader();
        // The header takes mouse events on its viewport, and the section position is in viewport
        // coordinates. Aiming at the middle of the section keeps clear of its edges, where a press
        // would start a resize.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, mods,
                          QPoint(h->sectionViewportPosition(coluna) + h->sectionSize(coluna) / 2,
                                 h->height() / 2));
    }
    QStringList titulos() const {
        QStringList t;
        for (int c = 0; c < modelo.columnCount(); ++c)
            t << modelo.headerData(c, Qt::Horizontal).toString();
        return t;
    }
    // The model is declared before the grid that points to it, so the grid is destroyed first.
    ui::GridModel modelo;
    ui::SortableGrid grade;
};

TEST(SortableGrid, TitleClicksNumberAndSortWithCtrl) {
    Grade g;
    g.clicaTitulo(1);
    // A second plain click on the same title neither reverses the order nor raises the number.
    g.clicaTitulo(1);
    EXPECT_EQ(g.titulos(), QStringList({"Código", "Nome (1)", "Cidade", "Ativo"}));
    EXPECT_EQ(codigos(g.modelo.table()), QList<int>({3, 10, 4, 2, 1}));

    g.clicaTitulo(3);
    g.clicaTitulo(2, Qt::ControlModifier);
    g.clicaTitulo(0, Qt::ControlModifier);
    g.clicaTitulo(2, Qt::ControlModifier); // already numbered: left alone
    EXPECT_EQ(g.titulos(), QStringList({"Código  (3)", "Nome", "Cidade  (2)", "Ativo (1)"}));
    EXPECT_EQ(g.modelo.table().sortFields(), QStringList({"ATIVO", "CIDADE", "CODIGO"}));
    // The "N" rows 1 and 4 share a city and fall to the code. Among the "S" rows the null city of
    // 10 comes first, then 2 and 3 by code.
    EXPECT_EQ(codigos(g.modelo.table()), QList<int>({1, 4, 10, 2, 3}));
    EXPECT_EQ(g.modelo.data(g.modelo.index(0, 1)).toString(), "zeca materiais");

    g.clicaTitulo(1);
    EXPECT_EQ(g.titulos(), QStringList({"Código", "Nome (1)", "Cidade", "Ativo"}))
        << "a plain click starts afresh";
    // Restoring the titles also drops the sort, so the rows return to load order.
    g.grade.restoreTitles();
    EXPECT_EQ(g.titulos(), QStringList({"Código", "Nome", "Cidade", "Ativo"}));
    EXPECT_EQ(codigos(g.modelo.table()), QList<int>({3, 1, 2, 10, 4}));
}

TEST(GridModel, CheckBoxColumnsAndRowColours) {
    Grade g;
    // The row number goes straight to value(), which codigos() calls with a loaded row's index.
    // Nothing is sorted or filtered here, so it is the displayed row as well.
    g.modelo.setRowColors([](const ui::RowTable& t, int linha) {
        return t.value(linha, 3).toString() == "N"
                   ? ui::GridModel::RowColors{QColor(Qt::red), QColor(Qt::white)}
                   : ui::GridModel::RowColors{};
    });
    const QModelIndex ativo = g.modelo.index(1, 3);
    EXPECT_EQ(g.modelo.data(ativo, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(g.modelo.data(g.modelo.index(1, 1), Qt::BackgroundRole).value<QColor>(),
              QColor(Qt::red));
    EXPECT_FALSE(g.modelo.data(g.modelo.index(0, 1), Qt::BackgroundRole).isValid());

    QList<std::tuple<int, QString, bool>> marcados;
    QObject::connect(&g.modelo, &ui::GridModel::checkToggled,
                     [&](int linha, const QString& campo, bool m) {
                         marcados.append({linha, campo, m});
                     });
    g.grade.setCurrentIndex(ativo);
    // Space on the current check box cell writes "S" into the table and emits one signal with the
    // row, field and new state. The colour callback then sees "S" and returns empty colours, so
    // the red goes without a new call to setRowColors().
    QTest::keyClick(&g.grade, Qt::Key_Space);
    ASSERT_EQ(marcados.size(), 1);
    EXPECT_EQ(marcados.first(), std::make_tuple(1, QString("ATIVO"), true));
    EXPECT_EQ(g.modelo.table().value(1, 3).toString(), "S");
    EXPECT_EQ(g.modelo.data(ativo, Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(g.modelo.data(g.modelo.index(1, 1), Qt::BackgroundRole).isValid())
        << "the colour follows the row's value";
}

} // namespace
