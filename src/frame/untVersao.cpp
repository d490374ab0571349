// Program version, shown in the title bar and the log-on window.
namespace zudu {
const char* versaoSistema() { return "0.1"; }
} // namespace zudu
