#pragma once

#include <QString>
#include <stdexcept>

namespace zudu::slips {

// The one failure the engine and the bank layouts raise; the text is what the window shows.
class ErroBoleto : public std::runtime_error {
public:
    explicit ErroBoleto(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
    const QString& mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

} // namespace zudu::slips
