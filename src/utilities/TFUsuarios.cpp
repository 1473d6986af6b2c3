/*
 * Adds users. Each save first creates the user's database server account through CriaUsuarioMysql,
 * on a connection of its own, and then posts the row of tbusuario through the form's base save.
 * When that post throws, it drops the accounts again. The dataset lists every user except the
 * logged-in one, and the login is bound as a parameter. Altering and deleting are hidden, so a
 * save outside insert does nothing. The search finds a user by name or by login and moves the
 * dataset onto the chosen row.
 */
#include "utilities/TFUsuarios.h"

#include "data/ManipuladoresErro.h"
#include "data/TdmDados.h"
#include "forms/DescricaoPesquisa.h"
#include "platform/SilentAbort.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/widgets/DbEdit.h"
#include "utilities/ContaMysql.h"

namespace util = drav::utilitarios;

namespace {

// A two-column search over tbusuario, by name and by login; the chosen row carries idusuario,
// which ActLocalizarExecute locates in the dataset.
DescricaoPesquisa pesquisaUsuarios() {
    return pesquisa2("Pesquisa de Usuarios",
                     {{"Nome", "nomeusuario", "tbusuario", "N"}, {"Login", "idusuario", "tbusuario", "N"}});
}

} // namespace

TFUsuarios::TFUsuarios(QWidget *parent)
    : TFPai(parent), TbUsuarios(dmDados->ConexaoBD, QStringLiteral("TbUsuarios")) {
    setObjectName(QStringLiteral("FUsuarios"));
    titulo(QStringLiteral("Usuários"));
    ActAlterar->setVisible(false);
    ActExcluir->setVisible(false);
    // The login is bound, never spliced: a quote in it is just a quote.
    TbUsuarios.setSql(QStringLiteral("select * from tbusuario where idusuario <> :Pidusuario"));
    TbUsuarios.setParam(QStringLiteral("Pidusuario"), dmDados->UsuarioAtual);
    TbUsuarios.defineFields(
        {{.name = QStringLiteral("IDUSUARIO"), .displayLabel = QStringLiteral("Login")},
         {.name = QStringLiteral("SENHA"), .displayLabel = QStringLiteral("Senha"), .secret = true},
         {.name = QStringLiteral("nomeusuario"), .displayLabel = QStringLiteral("Nome")}});
    TbUsuarios.setOnPostError(QyOnPostError);
    fonte(TbUsuarios);
    DBEdit1 = campo(QStringLiteral("IDUSUARIO"));
    DBEdit2 = campo(QStringLiteral("SENHA"), {}, 2);
    DBEdit2->setEchoMode(QLineEdit::Password);
    DBEdit3 = campo(QStringLiteral("nomeusuario"), {}, 2);
    campos().fecha();
}

void TFUsuarios::ActGravarExecute() {
    // Only an insert goes on: with altering hidden, any other state returns without saving and
    // without touching any account.
    if (TbUsuarios.state() != drav::ds::State::Insert)
        return;
    // Pushes the edits into the record so that the login and password read next are what the user
    // typed.
    DtsPadrao->updateRecord();
    const QString login = TbUsuarios.fieldByName(QStringLiteral("IDUSUARIO")).asString();
    const QString senha = TbUsuarios.fieldByName(QStringLiteral("SENHA")).asString();
    // The account first, on a connection of its own; the row after.
    const drav::db::ConnectParams conexao = dmDados->ConexaoBD.params();
    const util::ResultadoConta conta = util::CriaUsuarioMysql(conexao, login, senha);
    // No accounts means the refusal or the server's error has already been shown. Focus goes to
    // the password box for a password refusal and to the login box otherwise; SilentAbort then
    // stops the save with no further message.
    if (!conta.contas) {
        if (conta.foco)
            (*conta.foco == util::RecusaUsuario::Campo::Senha ? DBEdit2 : DBEdit1)->setFocus();
        throw drav::SilentAbort();
    }
    // An account whose row could not be stored is dropped again.
    const auto desfaz = [&] {
        // Runs only when the row's post throws. A failure to drop the accounts is shown but not
        // rethrown, so the post's own error is the one that propagates. A password changed on an
        // existing account cannot be put back, so the user is warned of it.
        try {
            util::ContaMysql(conexao).desfaz(*conta.contas);
        } catch (const drav::db::DbError &e) {
            drav::dlg::message(QStringLiteral("Erro"),
                               QStringLiteral("Não foi possível remover a conta %1 criada no servidor: %2")
                                   .arg(login, e.message()),
                               drav::dlg::Icon::Critical, drav::dlg::Ok);
        }
        if (conta.contas->alterouExistente)
            drav::dlg::message(
                QStringLiteral("Aviso"),
                QStringLiteral("A conta %1, que já existia no servidor, ficou com a nova senha: "
                               "a senha anterior não foi restaurada.")
                    .arg(login),
                drav::dlg::Icon::Warning, drav::dlg::Ok);
    };
    // The base save posts the row; any exception from it undoes the accounts and is rethrown
    // unchanged.
    try {
        TFPai::ActGravarExecute();
    } catch (...) {
        desfaz();
        throw;
    }
}

void TFUsuarios::ActLocalizarExecute() {
    // The logged-in user can be found, but is not among the form's rows:
    // the form then stays where it is.
    if (const auto linha = pesquisaUsuarios().escolhe(this))
        TbUsuarios.locate(QStringLiteral("IDUSUARIO"), linha->value(QStringLiteral("idusuario")));
}
