#pragma once

#include <QDateTime>
#include <QMainWindow>

#include <functional>
#include <future>
#include <optional>

class QLabel;
class QPushButton;
class QTimer;

namespace zudu {

namespace ui {
class Ribbon;
}
struct EntradaMenu;

// The frame of the program: ribbon, wallpaper, status bar with clock, and the company values
// and folders the other windows read.
class TfrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmPrincipal(QWidget* parent = nullptr);

    // Formats and database; false when the database could not be opened (the user was told and
    // the program must end).
    bool FormCreate();
    bool InicializaBD();
    // Starts opening the database on a worker thread, so the engine loads while the window is
    // built; InicializaBD then waits for it. Called by the program block before the window.
    static void IniciaAberturaBanco();
    // After the window first shows: log-on, folders, wallpaper, company row, reminder.
    void FormShow();
    void VerificaStatus();
    void CarregaEmpresa();
    void CarregaParametros();
    void AtualizaRelogio();
    // Runs one ribbon entry: permission, window, after-action.
    void ExecutaEntrada(const EntradaMenu& entrada);
    void AtualizaEntradaLog();

    // The latest "MM/YYYY" among the texts (by year, then month), or nothing when one is not a
    // month or there are none; and whether the reminder must show for it today.
    static std::optional<QDate> UltimoMesIndice(const QStringList& meses);
    static bool IndiceDesatualizado(const QStringList& meses, const QDate& hoje);

    QString RazaoEmpresa;
    QString CNPJEmpresa;
    QString UFEmpresa;
    QString CidadeEmpresa;
    QString vTelWhatsApp;
    QString CaminhoRelatorio;
    QString CaminhoContrato;

    // Today and now; tests fix it.
    std::function<QDateTime()> Relogio = [] { return QDateTime::currentDateTime(); };
    // The log-on required when the window first shows; the start-up window sets it.
    std::function<void(TfrmPrincipal*)> Logon;
    // The log-off/log-on dialog behind "Logoff".
    std::function<void(TfrmPrincipal*)> Logoff;
    // Starts a companion program detached, without a shell, and does not wait for it; false
    // when it could not be started. Tests replace it.
    std::function<bool(const QString& programa)> IniciaPrograma;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void montaMenu();
    void montaBarraStatus();
    void carregaPapelParede();
    void executaEntrada(const EntradaMenu& entrada);
    void iniciaProgramaCompanheiro(const EntradaMenu& entrada);
    void tlbttnAlteraUsuarioClick();

    ui::Ribbon* AdvToolBarPager1;
    QLabel* mgPapelParede;
    QPushButton* jvxpbrAtualizaIndice;
    QLabel* painelVersao;
    QLabel* painelBanco;
    QLabel* painelRelogio;
    QTimer* tmrRelogio;
    bool mostrado_ = false;
};

extern TfrmPrincipal* frmPrincipal;

} // namespace zudu
