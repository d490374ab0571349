/*
 * Takes one record of one table through a dialog: setStatus prepares the mode and opens the row,
 * the derived class moves values between fields and controls, and btbtnGravarClick saves or
 * deletes. setStatus has to come before a save, since the mode lives in the save button's caption
 * and the row in the shared query. A save passes the required controls, GravarCampos, RegistraLog
 * and AposGravar, in that order. vGravou carries the outcome to the dialog result when the window
 * closes.
 */
#include "frame/untCadastro.h"

#include "frame/untBiblioteca.h"
#include "platform/db/DatabaseError.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/MessageService.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace zudu {

TfrmCadastro::TfrmCadastro(const QString& titulo, const QString& tabela, const QString& chave,
                           db::Query& registro, QWidget* dono)
    : QDialog(dono), vTitulo(titulo), tabela_(tabela), chave_(chave), registro_(registro) {
    setWindowTitle(titulo);
    pnlCampos = new QWidget(this);
    pnlCampos->setObjectName("pnlCampos");
    btbtnGravar = new QPushButton(QStringLiteral("Gravar (F4)"), this);
    btbtnGravar->setObjectName("btbtnGravar");
    btbtnVoltar = new QPushButton(QStringLiteral("Voltar (ESC)"), this);
    btbtnVoltar->setObjectName("btbtnVoltar");
    // Otherwise QDialog could let Enter in a field press one of these buttons.
    for (QPushButton* b : {btbtnGravar, btbtnVoltar})
        b->setAutoDefault(false);
    pnlBotoes = new QHBoxLayout;
    pnlBotoes->addStretch();
    pnlBotoes->addWidget(btbtnGravar);
    pnlBotoes->addWidget(btbtnVoltar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlCampos, 1);
    layout->addLayout(pnlBotoes);
    connect(btbtnGravar, &QPushButton::clicked, this, &TfrmCadastro::btbtnGravarClick);
    connect(btbtnVoltar, &QPushButton::clicked, this, &TfrmCadastro::btbtnVoltarClick);
    teclas_ = new ui::FormKeys(this);
    teclas_->setSaveButton(btbtnGravar);
    teclas_->setBackButton(btbtnVoltar);
    realce_ = new ui::FocusHighlighter(this);
}

void TfrmCadastro::DefineTitulo(const QString& operacao) {
    setWindowTitle(operacao.isEmpty() ? vTitulo : vTitulo + " [" + operacao + "]");
}

bool TfrmCadastro::setStatus(const QString& pOperacao, const QString& pCodigo) {
    try {
        vCodigo = pCodigo;
        vGravou = false;
        DefineTitulo(pOperacao);
        // Defaults go in before the record is opened, so ValoresPadrao cannot read its fields; for
        // "Alterar" and "Excluir" CarregarCampos may then overwrite them.
        ValoresPadrao();
        // Enabled before the record is looked up, because RegistroExcluido disables it again. The
        // result is true in that case too, so a caller who needs to know has to look at the
        // button.
        btbtnGravar->setEnabled(true);
        btbtnGravar->setText(pOperacao == kAlterar   ? QStringLiteral("Alterar (F4)")
                             : pOperacao == kExcluir ? QStringLiteral("Excluir (F4)")
                                                     : QStringLiteral("Incluir (F4)"));
        AbreRegistro(pOperacao, pCodigo);
        if (pOperacao == kAlterar || pOperacao == kExcluir) {
            if (registro_.IsEmpty())
                RegistroExcluido();
            else
                CarregarCampos();
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TfrmCadastro::AbreRegistro(const QString& pOperacao, const QString& pCodigo) {
    registro_.Close();
    if (pOperacao == kAlterar || pOperacao == kExcluir) {
        registro_.SetSQL("select * from " + tabela_ + " where " + chave_ + " = :P0");
        registro_.SetParam("P0", pCodigo);
    } else {
        // Brings no row but still gives the query its columns, which GravarCampos needs for
        // Insert.
        registro_.SetSQL("select * from " + tabela_ + " where " + chave_ + " is null");
    }
    registro_.Open();
}

void TfrmCadastro::RegistroExcluido() {
    btbtnGravar->setEnabled(false);
    ui::showErrorBox(kMsgRegistroExcluido, this);
}

QString TfrmCadastro::Operacao() const {
    // Each mode is seven letters long, so "Alterar (F4)" gives "Alterar". Rewording a caption
    // therefore changes what btbtnGravarClick and GravarCampos do.
    return btbtnGravar->text().left(7).trimmed();
}

db::Value TfrmCadastro::CodigoGravado() const {
    return registro_.Active() && !registro_.IsEmpty() ? Campo(chave_).AsValue() : db::Value();
}

bool TfrmCadastro::CampoVazio(const QWidget* campo) {
    // Asked ahead of QLineEdit because a MaskedEdit is a QLineEdit too, and its text may hold mask
    // characters with no digit typed. A kind of control not listed here counts as filled.
    if (auto* m = qobject_cast<const ui::MaskedEdit*>(campo))
        return m->digits().isEmpty();
    if (auto* d = qobject_cast<const ui::DateEdit*>(campo))
        return d->text().trimmed().isEmpty();
    if (auto* e = qobject_cast<const QLineEdit*>(campo))
        return TiraEspacos(e->text()).isEmpty();
    if (auto* c = qobject_cast<const QComboBox*>(campo))
        return TiraEspacos(c->currentText()).isEmpty();
    if (auto* t = qobject_cast<const QTextEdit*>(campo))
        return TiraEspacos(t->toPlainText()).isEmpty();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(campo))
        return TiraEspacos(p->toPlainText()).isEmpty();
    return false;
}

void TfrmCadastro::btbtnGravarClick() {
    // The method is public and can be called without a click, so a hidden or disabled button has
    // to stop the save here as well.
    if (!btbtnGravar->isEnabled() || !btbtnGravar->isVisible())
        return;
    const QString operacao = Operacao();
    if (operacao == kExcluir) {
        if (!ui::askYesNo(kMsgConfirmaExclusao, false, this))
            return;
        // vGravou is set only after Commit, so a failed deletion leaves it false and
        // btbtnVoltarClick closes the window with reject instead of accept.
        try {
            db::Transaction transacao(registro_.GetConnection());
            ExcluirRegistro();
            transacao.Commit();
            vGravou = true;
            RegistraLog(operacao);
        } catch (const std::exception&) {
            registro_.CancelUpdates();
            ExibeMensagem(kMsgFalhaExclusao, TipoMensagem::Erro, QMessageBox::Ok, this);
        }
        btbtnVoltarClick();
        return;
    }
    for (QWidget* campo : CamposObrigatorios()) {
        if (CampoVazio(campo)) {
            campo->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    if (!GravarCampos())
        return;
    vGravou = true;
    RegistraLog(operacao);
    AposGravar();
}

bool TfrmCadastro::GravarCampos() {
    try {
        // Whatever is not "Alterar" inserts a row.
        const bool novo = Operacao() != kAlterar;
        db::Transaction transacao(registro_.GetConnection());
        if (novo) {
            registro_.Insert();
            Campo(chave_).SetValue(0);
        } else {
            registro_.Edit();
        }
        AtribuirCampos();
        registro_.Post();
        registro_.ApplyUpdates();
        // Details follow ApplyUpdates so that the record's row is sent first, and precede Commit
        // so that an error in them keeps the record from being committed too.
        GravaDetalhes();
        transacao.Commit();
        return true;
    } catch (const std::exception&) {
        // A row left pending would be written twice by the next try.
        registro_.CancelUpdates();
        ExibeMensagem(kMsgFalhaGravacao, TipoMensagem::Erro, QMessageBox::Ok, this);
        return false;
    }
}

void TfrmCadastro::ExcluirRegistro() {
    // When called from btbtnGravarClick this ends in its catch, so the user reads
    // kMsgFalhaExclusao and not this text.
    if (registro_.IsEmpty())
        throw db::DatabaseError(kMsgRegistroExcluido);
    registro_.Delete();
    registro_.ApplyUpdates();
}

void TfrmCadastro::btbtnVoltarClick() {
    if (vGravou)
        accept();
    else
        reject();
}

void TfrmCadastro::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show arranges the tab order. By then the derived constructor has added its
    // controls and buttons, which did not exist yet in the base constructor.
    if (mostrado_)
        return;
    mostrado_ = true;
    botoesNoFimDaTabulacao();
}

void TfrmCadastro::botoesNoFimDaTabulacao() {
    QList<QPushButton*> botoes;
    // The stretch in the layout has no widget, so the cast gives null and it is skipped.
    for (int i = 0; i < pnlBotoes->count(); ++i)
        if (auto* b = qobject_cast<QPushButton*>(pnlBotoes->itemAt(i)->widget()))
            botoes << b;
    QWidget* ultimo = nullptr;
    // The focus chain is a ring: the walk ends on coming back to the window, and the last control
    // met inside pnlCampos becomes the anchor.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (pnlCampos->isAncestorOf(w))
            ultimo = w;
    for (QPushButton* b : botoes) {
        // Each button is hooked behind the one before it, so Tab follows the layout order. With no
        // control in pnlCampos the first button keeps its place.
        if (ultimo)
            setTabOrder(ultimo, b);
        ultimo = b;
    }
}

} // namespace zudu
