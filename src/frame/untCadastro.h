#pragma once

// The base of the register windows: one record of one table in one mode, "Incluir", "Alterar"
// or "Excluir", set by the caller through setStatus before the window is shown.
//
//   class TfrmCadastroBanco : public TfrmCadastro {
//   public:
//       explicit TfrmCadastroBanco(QWidget* dono = nullptr)
//           : TfrmCadastro("Cadastro de Banco", "BANCO", "ID_BANCO", Dados->SQLPrincipal, dono) {
//           auto* f = new QFormLayout(pnlCampos);
//           f->addRow("Nome", edtNome = Cria<QLineEdit>("edtNome"));
//       }
//   protected:
//       void CarregarCampos() override { edtNome->setText(Campo("NOME").AsString()); }
//       void AtribuirCampos() override { Campo("NOME").SetValue(edtNome->text()); }
//       QList<QWidget*> CamposObrigatorios() const override { return {edtNome}; }
//       QLineEdit* edtNome;
//   };

#include "platform/db/Query.h"
#include "platform/ui/FocusHighlighter.h"
#include "platform/ui/FormKeys.h"

#include <QDialog>
#include <QPushButton>
#include <QString>

class QHBoxLayout;

namespace zudu {

inline const QString kIncluir = QStringLiteral("Incluir");
inline const QString kAlterar = QStringLiteral("Alterar");
inline const QString kExcluir = QStringLiteral("Excluir");
inline const QString kMsgRegistroExcluido =
    QStringLiteral("Registro foi excluído por outro usuário");
inline const QString kMsgFalhaGravacao =
    QStringLiteral("Falha na gravação! Verifique se todos os dados estão corretos.");
inline const QString kMsgFalhaExclusao =
    QStringLiteral("Falha na exclusão! Registro já utilizado.");
inline const QString kMsgConfirmaExclusao = QStringLiteral("Confirma a exclusão?");

class TfrmCadastro : public QDialog {
    Q_OBJECT
public:
    // `tabela` and `chave` are the program's own names of the table and its key column;
    // `registro` is the data module's shared query that holds the record while the window lives.
    TfrmCadastro(const QString& titulo, const QString& tabela, const QString& chave,
                 db::Query& registro, QWidget* dono = nullptr);

    // Caption "titulo [mode]", defaults, save caption, and the record opened: by `pCodigo` for
    // "Alterar" and "Excluir" (a row that vanished gives "Registro foi excluído por outro
    // usuário" and the window saves nothing), empty for "Incluir". False when preparing failed.
    bool setStatus(const QString& pOperacao, const QString& pCodigo);
    // The mode, read back from the save button's caption ("Incluir", "Alterar", "Excluir").
    QString Operacao() const;
    const QString& Codigo() const { return vCodigo; }
    // The record's key after a save (the database gives a new row its key).
    db::Value CodigoGravado() const;
    // Whether the last save or deletion went through.
    bool Gravou() const { return vGravou; }

    void btbtnGravarClick();
    void btbtnVoltarClick();

    QPushButton* btbtnGravar;
    QPushButton* btbtnVoltar;
    // The window's own controls go in here; the buttons sit below it.
    QWidget* pnlCampos;
    QHBoxLayout* pnlBotoes;

    // ComponentePro: the control painted last as focused.
    QWidget* ComponentePro() const { return realce_->painted(); }

protected:
    // Step 2 of setStatus: the window's defaults (today's date and the like).
    virtual void ValoresPadrao() {}
    // The record into the controls.
    virtual void CarregarCampos() = 0;
    // The controls into the record's fields (the query is in Insert or Edit state).
    virtual void AtribuirCampos() = 0;
    // Checked in order before a save; the first empty one gets the focus and nothing is saved.
    virtual QList<QWidget*> CamposObrigatorios() const { return {}; }
    // Inside the save's transaction, after the record: the detail lists (one DELETE of the
    // parent's rows, then one INSERT per row).
    virtual void GravaDetalhes() {}
    // Key 0 for a new row, AtribuirCampos, Post, apply and GravaDetalhes in one transaction.
    // On an error: "Falha na gravação! ..." and false; what was typed stays.
    virtual bool GravarCampos();
    // Deletes the record (the row's Delete and apply by default), in one transaction.
    virtual void ExcluirRegistro();
    // After a save or deletion that went through: the log row (LogAcoes_Add) where the window
    // writes one. `operacao` is the mode.
    virtual void RegistraLog(const QString& operacao) {}
    // After a save that went through: closes the window by "Voltar (ESC)".
    virtual void AposGravar() { btbtnVoltarClick(); }
    // The record asked for is not there: the message; the save button stays disabled.
    virtual void RegistroExcluido();
    // An empty required control: blank text, no digits in a mask, no choice, blank date.
    static bool CampoVazio(const QWidget* campo);

    db::Query& Registro() const { return registro_; }
    db::Field Campo(const QString& nome) const { return registro_.FieldByName(nome); }
    // A control of the window, its component name as object name, inside pnlCampos.
    template <typename W, typename... Args> W* Cria(const QString& nome, Args&&... args) {
        auto* w = new W(std::forward<Args>(args)..., pnlCampos);
        w->setObjectName(nome);
        return w;
    }
    // Opens the record (or the empty result for "Incluir") in the shared query.
    void AbreRegistro(const QString& pOperacao, const QString& pCodigo);
    void DefineTitulo(const QString& operacao);

    void showEvent(QShowEvent* event) override;

    ui::FormKeys* teclas_;
    QString vTitulo;
    QString vCodigo;
    bool vGravou = false;

private:
    void botoesNoFimDaTabulacao();

    QString tabela_;
    QString chave_;
    db::Query& registro_;
    ui::FocusHighlighter* realce_;
    bool mostrado_ = false;
};

} // namespace zudu
