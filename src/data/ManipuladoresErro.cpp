/*
 * Turns dataset errors from post, delete and reopen into dialogs and tells the dataset how to go
 * on. Each handler checks the exception type with dynamic_cast. Any exception it does not
 * recognise returns Fail to the caller. Every recognised one shows a dialog and returns Abort.
 */
#include "data/ManipuladoresErro.h"

#include "platform/dataset/DatasetError.h"
#include "platform/dialogs/Dialogs.h"

namespace dlg = drav::dlg;
using drav::db::DbError;
using drav::ds::ErrorAction;

namespace {

void aviso(const QString &texto) { dlg::message(QStringLiteral("Aviso"), texto, dlg::Icon::Information, dlg::Ok); }

void erroBanco(const DbError &e) {
    dlg::message(QStringLiteral("DravTolvera"), mensagemErroBanco(e), dlg::Icon::None, dlg::Ok);
}

// The caption of a required field left empty; nullopt for any other error,
// whatever its text says.
std::optional<QString> campoObrigatorio(const std::exception &erro) {
    if (const auto *e = dynamic_cast<const drav::ds::RequiredFieldError *>(&erro))
        return e->caption();
    return std::nullopt;
}

} // namespace

// Uses \r as the line break. The two-string arg fills %2 and %3 in one pass, so a % sequence
// inside the message text is not re-substituted.
QString mensagemErroBanco(const DbError &e) {
    return QStringLiteral("Erro no banco de dados: %1\r\rMensagem .............: %2\r\rStatusCode ...........: %3")
        .arg(e.code())
        .arg(e.message(), e.sqlState());
}

ErrorAction QyOnPostError(drav::ds::Dataset &, const std::exception &erro) {
    // Runs before the DbError cast, so a required-field error always gets its caption warning.
    if (const auto campo = campoObrigatorio(erro)) {
        aviso(QStringLiteral("É obrigatório o preenchimento do campo ") + *campo);
        return ErrorAction::Abort;
    }
    const auto *e = dynamic_cast<const DbError *>(&erro);
    if (!e)
        return ErrorAction::Fail;
    // Codes 1451 and 1452 share one warning. Any other code shows the full message from
    // mensagemErroBanco.
    switch (e->code()) {
    case 1062:
        aviso(QStringLiteral("Erro de Chave Primária, Código já Existe !!!"));
        break;
    case 1451:
    case 1452:
        aviso(QStringLiteral("Código de Chave Estrangeira Inválido !!!"));
        break;
    default:
        erroBanco(*e);
    }
    return ErrorAction::Abort;
}

ErrorAction QyOnDeleteError(drav::ds::Dataset &, const std::exception &erro) {
    const auto *e = dynamic_cast<const DbError *>(&erro);
    if (!e)
        return ErrorAction::Fail;
    // Only 1451 gets the linked-records warning here. Code 1452 falls through to the full message.
    if (e->code() == 1451)
        aviso(QStringLiteral("Este registro esta ligado a outras Tabelas e não pode ser Excluído !!!"));
    else
        erroBanco(*e);
    return ErrorAction::Abort;
}

ErrorAction QyOnReopenError(drav::ds::Dataset &, const std::exception &erro) {
    const auto *e = dynamic_cast<const DbError *>(&erro);
    if (!e)
        return ErrorAction::Fail;
    erroBanco(*e);
    return ErrorAction::Abort;
}
