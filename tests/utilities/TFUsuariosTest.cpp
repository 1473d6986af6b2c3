// The users form and the server accounts behind it, on the private server.
// Every account a test may create is recorded first and dropped at the end.

#include "utilities/TFUsuarios.h"
#include "utilities/ContaMysql.h"

#include "forms/TFPesquisa2.h"
#include "platform/SilentAbort.h"
#include "platform/widgets/DbEdit.h"

#include "CadastroFixture.h"
#include "ContasDeTeste.h"

#include <QToolBar>
#include <QToolButton>

#include <map>

using namespace drav;
using namespace drav::test;
using utilitarios::ContaMysql;
using utilitarios::FormaConta;

namespace {

class UsuariosTest : public CadastroTest {
protected:
    void SetUp() override {
        CadastroTest::SetUp();
        if (IsSkipped())
            return;
        dm->UsuarioAtual = QStringLiteral("DRAVOLTA");
    }
    void TearDown() override {
        form.reset();
        CadastroTest::TearDown();
    }
    TFUsuarios &abre() {
        form = std::make_unique<TFUsuarios>();
        mostra(form.get());
        return *form;
    }
    // Types any text, one character (or emoji) a key.
    static void tecla(QWidget *edit, const QString &texto) {
        edit->setFocus();
        for (const char32_t c : texto.toUcs4())
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString::fromUcs4(&c, 1),
                                Qt::NoModifier);
    }
    // "&Incluir", the three boxes typed, "&Gravar".
    void inclui(const QString &login, const QString &senha, const QString &nome) {
        form->ActIncluir->trigger();
        tecla(form->DBEdit1, login);
        tecla(form->DBEdit2, senha);
        tecla(form->DBEdit3, nome);
        gravaComoClique(*form);
    }
    bool inserindo() const { return form->TbUsuarios.state() == ds::State::Insert; }
    // Committed rows of exactly this login.
    qint64 linhas(const QString &login) {
        return database->openConnection()
            ->query(QStringLiteral(
                        "SELECT COUNT(*) FROM tbusuario WHERE CONVERT(idusuario USING utf8mb4) COLLATE "
                        "utf8mb4_bin = :l"),
                    {{QStringLiteral("l"), login}})
            .integer(0, 0);
    }
    // Connects as `login` with `senha` to `banco` (the test's database when empty).
    bool entra(const QString &login, const QString &senha, const QString &banco = {}) {
        db::ConnectParams p = database->params();
        p.user = login;
        p.password = senha;
        if (!banco.isEmpty())
            p.database = banco;
        try {
            db::Connection c;
            c.connect(p);
            return true;
        } catch (const db::DbError &) {
            return false;
        }
    }
    // Every account with its privileges, to tell that none was changed.
    std::map<QString, QString> outrasContas() {
        const db::Result r = contas.admin().query(QStringLiteral(
            "SELECT concat(g.User, '@', g.Host), concat(g.Priv, '|', ifnull(group_concat(d.Db), '')) FROM "
            "mysql.global_priv g LEFT JOIN mysql.db d ON d.User = g.User AND d.Host = g.Host GROUP BY 1, "
            "g.Priv"));
        std::map<QString, QString> m;
        for (int i = 0; i < r.rowCount(); ++i)
            m[r.text(i, 0)] = r.text(i, 1);
        return m;
    }
    static void semMudanca(const std::map<QString, QString> &antes,
                           const std::map<QString, QString> &depois) {
        for (const auto &[conta, priv] : antes) {
            const auto it = depois.find(conta);
            if (it != depois.end()) { // an account another test dropped meanwhile is not ours to judge
                EXPECT_EQ(it->second, priv) << conta.toStdString();
            }
        }
    }
    // The program connected with an account of every right on the test's
    // database but the right to grant, and `outros` besides.
    void conectaComContaLimitada(const QString &prefixo, const QStringList &outros = {}) {
        const QString limitada = contas.unico(prefixo);
        contas.cria(limitada, QStringLiteral("limitada"),
                    QStringList{QStringLiteral("ALL ON %1.*").arg(db::identificador(database->name()))} +
                        outros);
        db::ConnectParams p = database->params();
        p.user = limitada;
        p.password = QStringLiteral("limitada");
        dm->ConexaoBD.connect(p);
    }
    // The messages shown since the test started.
    static QStringList mensagens() { return dialogs().messages(); }

    ContasDeTeste contas;
    std::unique_ptr<TFUsuarios> form;
};

TEST_F(UsuariosTest, AddsOnlyAndListsEveryoneButTheUserLoggedIn) {
    conn().execute(
        QStringLiteral("INSERT INTO tbusuario VALUES ('ANA', 'A1', 'ANA'), ('BETO', 'B1', 'BETO')"));
    abre();

    EXPECT_EQ(form->Label2->text(), QStringLiteral("Usuários"));
    EXPECT_FALSE(form->ActAlterar->isVisible());
    EXPECT_FALSE(form->ActExcluir->isVisible());
    QStringList botoes;
    for (QAction *a : form->ToolBar1->actions())
        if (a->isVisible() && !a->isSeparator())
            botoes << a->text();
    EXPECT_EQ(botoes, (QStringList{"&Incluir", "&Gravar", "&Cancelar", "&Localizar", "&Fechar"}));
    EXPECT_EQ(valores(form->TbUsuarios, QStringLiteral("IDUSUARIO")), (QStringList{"ANA", "BETO"}));
    EXPECT_EQ(form->DBEdit2->echoMode(), QLineEdit::Password);
    // The boxes take what the columns hold, in the case typed.
    form->ActIncluir->trigger();
    tecla(form->DBEdit1, QStringLiteral("abcdefghijK"));
    tecla(form->DBEdit2, QString(41, u's'));
    tecla(form->DBEdit3, QString(41, u'n'));
    form->DtsPadrao->updateRecord();
    EXPECT_EQ(form->TbUsuarios.fieldByName(QStringLiteral("IDUSUARIO")).asString(),
              QStringLiteral("abcdefghij"));
    EXPECT_EQ(form->TbUsuarios.fieldByName(QStringLiteral("SENHA")).asString(), QString(40, u's'));
    EXPECT_EQ(form->TbUsuarios.fieldByName(QStringLiteral("nomeusuario")).asString(), QString(40, u'n'));
    if (qEnvironmentVariableIsSet("DRAV_TELA_SNAPSHOT"))
        form->grab().save(qEnvironmentVariable("DRAV_TELA_SNAPSHOT") + QStringLiteral("/usuarios.png"));
    form->ActCancelar->trigger();
    semTransacao();
}

// Logins and passwords that break a statement they are pasted into: each
// becomes an account that logs in with its password, to the program's
// database only, and its row; no other account changes.
TEST_F(UsuariosTest, HostileLoginsAndPasswordsBecomeAccountsOfTheirOwn) {
    struct Caso {
        const char *login, *senha, *nome;
    };
    const Caso casos[] = {
        {"O'BRIEN", "p'ss\"w\\d", "PAT O'BRIEN"},
        {"A\\B`C", "`bt`; DROP USER root;--", "CRASE"},
        {"\"Q\"", "a\"b", "ASPAS"},
        {"50%_OFF", "%_%_", "CURINGAS"},
        {"JOSÉ", "sênha çã", "José da Conceição"},
        {"ABCDEFGHIJ", "0123456789012345678901234567890123456789", "NO LIMITE DE DEZ E DE QUARENTA"},
        {"X Y", "com brancos ", "BRANCOS"},
        {"minusculas", "MiXeD#pw", "minúsculas"},
    };
    // A database that the grant's name would match were "_" a wildcard.
    const QString parecido = QString(database->name()).replace(u'_', u'X');
    contas.admin().execute(QStringLiteral("CREATE DATABASE ") + db::identificador(parecido));
    const auto antes = outrasContas();
    abre();
    for (const Caso &caso : casos) {
        const QString login = contas.registra(QString::fromUtf8(caso.login));
        const QString senha = QString::fromUtf8(caso.senha);
        SCOPED_TRACE(caso.login);
        inclui(login, senha, QString::fromUtf8(caso.nome));

        EXPECT_EQ(mensagens(), QStringList());
        EXPECT_FALSE(inserindo());
        EXPECT_EQ(linhas(login), 1);
        EXPECT_EQ(contas.hosts(login), (QStringList{"%", "localhost"}));
        EXPECT_TRUE(entra(login, senha));
        EXPECT_FALSE(entra(login, senha + u'x'));
        EXPECT_FALSE(entra(login, senha, parecido)) << "the program's database only";
        dialogs().reset();
    }
    contas.admin().execute(QStringLiteral("DROP DATABASE ") + db::identificador(parecido));
    semMudanca(antes, outrasContas());
    semTransacao();
}

// Refused before any account statement: the message, the focus on the box
// to correct, the row still typed, nothing on the server.
TEST_F(UsuariosTest, RefusalsKeepTheRowAndTouchNoAccount) {
    const QString alheia = contas.unico(QStringLiteral("bks")); // a server account that is no user
    contas.cria(alheia, QStringLiteral("alheia"),
                {QStringLiteral("SELECT ON %1.*").arg(db::identificador(database->name()))});
    conn().execute(QStringLiteral("INSERT INTO tbusuario VALUES ('root', 'X', 'O PRÓPRIO')"));
    struct Caso {
        QString login, senha;
        QString mensagem;
        bool focoNaSenha;
    };
    const Caso casos[] = {
        {"", "x", "Favor informar o login do usuário.", false},
        {"   ", "x", "Favor informar o login do usuário.", false},
        {contas.registra(QStringLiteral("ANA😀")), "x",
         "O login ANA😀 tem um caractere (como um emoji) que o servidor de banco de dados não aceita em nome "
         "de "
         "conta. Escolha outro login.",
         false},
        {"SEMSENHA", "",
         "Favor informar a senha do usuário: sem senha, a conta dele no servidor ficaria aberta a "
         "qualquer computador.",
         true},
        {"root", "nova",
         "O login root é a conta com que o sistema se conecta ao banco de dados e não pode ser "
         "cadastrado como usuário: a senha dela seria trocada e o sistema ficaria sem acesso ao banco.",
         false},
        {alheia, "nova",
         "Já existe no servidor de banco de dados uma conta " + alheia +
             " que não é usuário do sistema; ela não pode ser alterada por aqui. Escolha outro login.",
         false},
    };
    contas.registra(QStringLiteral("SEMSENHA"));
    const auto antes = outrasContas();
    abre();
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.login.toStdString());
        dialogs().answer(dlg::Ok);
        inclui(caso.login, caso.senha, QStringLiteral("RECUSADO"));

        esperaAviso(caso.mensagem);
        EXPECT_EQ(foco(), caso.focoNaSenha ? static_cast<QWidget *>(form->DBEdit2) : form->DBEdit1);
        EXPECT_TRUE(inserindo());
        EXPECT_EQ(form->TbUsuarios.fieldByName(QStringLiteral("nomeusuario")).asString(),
                  QStringLiteral("RECUSADO"));
        form->ActCancelar->trigger();
        semTransacao();
        dialogs().reset();
    }
    EXPECT_EQ(contaFora(QStringLiteral("SELECT COUNT(*) FROM tbusuario WHERE nomeusuario = 'RECUSADO'")), 0);
    EXPECT_EQ(contas.hosts(QStringLiteral("SEMSENHA")), QStringList());
    EXPECT_TRUE(entra(alheia, QStringLiteral("alheia"))) << "its password unchanged";
    semMudanca(antes, outrasContas());
}

// "&Fechar" answered "Sim" after a refusal: the form stays, in insert mode,
// with what was typed.
TEST_F(UsuariosTest, CloseAndSaveAfterARefusalKeepsTheFormOpen) {
    abre();
    form->ActIncluir->trigger();
    tecla(form->DBEdit3, QStringLiteral("SEM LOGIN"));
    dialogs().answer(dlg::Yes).answer(dlg::Ok);
    Application::deliverGuarded([&] {
        form->ActSairExecute();
        return true;
    });

    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(inserindo());
    EXPECT_EQ(form->TbUsuarios.fieldByName(QStringLiteral("nomeusuario")).asString(),
              QStringLiteral("SEM LOGIN"));
    EXPECT_EQ(mensagens(), (QStringList{"Salvar as alterações ?", "Favor informar o login do usuário."}));
}

// A login saved again gets a second row and its account the new password;
// the login dialog still reads the first row.
TEST_F(UsuariosTest, ALoginSavedAgainGetsASecondRowAndTheNewPassword) {
    const QString login = contas.unico(QStringLiteral("RE"));
    abre();
    inclui(login, QStringLiteral("PRIMEIRA"), QStringLiteral("PRIMEIRA VEZ"));
    inclui(login, QStringLiteral("SEGUNDA"), QStringLiteral("SEGUNDA VEZ"));

    EXPECT_EQ(mensagens(), QStringList());
    EXPECT_EQ(linhas(login), 2);
    EXPECT_TRUE(entra(login, QStringLiteral("SEGUNDA")));
    EXPECT_FALSE(entra(login, QStringLiteral("PRIMEIRA")));
    dm->TbUsuario.close();
    dm->TbUsuario.setParam(QStringLiteral("Pidusuario"), login);
    dm->TbUsuario.open();
    EXPECT_EQ(dm->TbUsuario.fieldByName(QStringLiteral("senha")).asString(), QStringLiteral("PRIMEIRA"));
}

// The row refused after the accounts were made (a name the table cannot
// hold, a password it cannot hold, the connection killed): no account left.
TEST_F(UsuariosTest, ARowRefusedAfterTheGrantsLeavesNoAccount) {
    struct Caso {
        const char *descricao;
        QString login, senha, nome;
        bool mata;
    };
    const Caso casos[] = {
        {"emoji in the name", contas.unico("EN"), "x", QStringLiteral("ANA 😀"), false},
        {"emoji in the password", contas.unico("ES"), QStringLiteral("pw😀"), "ANA", false},
        {"connection killed", contas.unico("EK"), "x", "ANA", true},
    };
    abre();
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.descricao);
        form->ActIncluir->trigger();
        tecla(form->DBEdit1, caso.login);
        tecla(form->DBEdit2, caso.senha);
        tecla(form->DBEdit3, caso.nome);
        if (caso.mata)
            contas.admin().execute(QStringLiteral("KILL %1").arg(
                dm->ConexaoBD.query(QStringLiteral("SELECT CONNECTION_ID()")).integer(0, 0)));
        dialogs().answer(dlg::Ok);
        gravaComoClique(*form);

        EXPECT_EQ(mensagens().size(), 1) << mensagens().join(" / ").toStdString();
        EXPECT_EQ(contas.hosts(caso.login), QStringList());
        EXPECT_EQ(linhas(caso.login), 0);
        EXPECT_TRUE(inserindo());
        form->ActCancelar->trigger();
        semTransacao();
        dialogs().reset();
    }
}

// Saved again, the row refused: the accounts that existed stay, with the new
// password, and the user is told so.
TEST_F(UsuariosTest, ARefusedRowOfAnExistingLoginSaysThePasswordChanged) {
    const QString login = contas.unico(QStringLiteral("RX"));
    abre();
    inclui(login, QStringLiteral("PRIMEIRA"), QStringLiteral("PRIMEIRA VEZ"));
    dialogs().answer(dlg::Ok).answer(dlg::Ok);
    inclui(login, QStringLiteral("SEGUNDA"), QStringLiteral("SEGUNDA 😀"));

    ASSERT_EQ(mensagens().size(), 2);
    EXPECT_TRUE(mensagens().first().startsWith(QStringLiteral("Erro no banco de dados: 1366")));
    EXPECT_EQ(mensagens().last(),
              QStringLiteral("A conta ") + login +
                  QStringLiteral(", que já existia no servidor, ficou com a nova senha: a senha "
                                 "anterior não foi restaurada."));
    EXPECT_EQ(contas.hosts(login), (QStringList{"%", "localhost"}));
    EXPECT_TRUE(entra(login, QStringLiteral("SEGUNDA")));
    EXPECT_EQ(linhas(login), 1);
    EXPECT_TRUE(inserindo());
    form->ActCancelar->trigger();
    semTransacao();
}

// The program connected with an account that may not grant: the server's
// refusal is shown, and nothing is stored.
TEST_F(UsuariosTest, WithoutTheRightToGrantNothingIsMade) {
    conectaComContaLimitada(QStringLiteral("bkl"), {QStringLiteral("SELECT ON mysql.user")});
    const QString login = contas.unico(QStringLiteral("NG"));
    abre();
    dialogs().answer(dlg::Ok);
    inclui(login, QStringLiteral("x"), QStringLiteral("SEM GRANT"));

    ASSERT_EQ(mensagens().size(), 1);
    const dlg::Message &m = dialogs().last().message;
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("Erro Ao Criar O Usuario !!\r\rMensagem de Erro : ")))
        << m.text.toStdString();
    EXPECT_TRUE(m.text.endsWith(u'\r'));
    EXPECT_EQ(m.icon, dlg::Icon::Critical);
    EXPECT_TRUE(inserindo());
    EXPECT_EQ(linhas(login), 0);
    EXPECT_EQ(contas.hosts(login), QStringList());
    form->ActCancelar->trigger();
    semTransacao();
}

// Without the list of accounts, a login that may already be a server
// account is refused; a user of the system may still be given a password.
TEST_F(UsuariosTest, WithoutTheListOfAccountsOnlyUsersOfTheSystemAreTried) {
    conectaComContaLimitada(QStringLiteral("bku"));
    const QString login = contas.unico(QStringLiteral("NU"));
    abre();
    dialogs().answer(dlg::Ok);
    inclui(login, QStringLiteral("x"), QStringLiteral("NOVO"));

    esperaAviso(
        QStringLiteral(
            "Não foi possível consultar as contas do servidor de banco de dados para saber se a conta ") +
        login +
        QStringLiteral(" já existe. Cadastre este usuário conectado com uma conta que possa consultá-las "
                       "(mysql.user)."));
    EXPECT_EQ(foco(), static_cast<QWidget *>(form->DBEdit1));
    EXPECT_EQ(contas.hosts(login), QStringList());
    form->ActCancelar->trigger();
    semTransacao();

    // A user of the system gets as far as the account statement, which this
    // account may not run.
    conn().execute(QStringLiteral("INSERT INTO tbusuario VALUES (:l, 'x', 'JA CADASTRADO')"),
                   {{QStringLiteral("l"), login}});
    dialogs().reset();
    dialogs().answer(dlg::Ok);
    inclui(login, QStringLiteral("nova"), QStringLiteral("DE NOVO"));
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens().first().startsWith(QStringLiteral("Erro Ao Criar O Usuario !!")))
        << mensagens().first().toStdString();
    EXPECT_EQ(contas.hosts(login), QStringList());
    EXPECT_EQ(linhas(login), 1);
    form->ActCancelar->trigger();
    semTransacao();
}

TEST_F(UsuariosTest, AQuotedLoginOpensTheFormAndIsLeftOut) {
    conn().execute(
        QStringLiteral("INSERT INTO tbusuario VALUES ('O''BRIEN', 'X', 'PAT'), ('ANA', 'A', 'ANA')"));
    dm->UsuarioAtual = QStringLiteral("O'BRIEN");
    abre();

    EXPECT_EQ(valores(form->TbUsuarios, QStringLiteral("IDUSUARIO")), (QStringList{"DRAVOLTA", "ANA"}));
    EXPECT_EQ(mensagens(), QStringList());
}

// The search lists the logged-in user too; choosing it leaves the form
// where it was.
TEST_F(UsuariosTest, LocalizarMovesToTheChosenUserButNotToTheOneLoggedIn) {
    conn().execute(QStringLiteral("INSERT INTO tbusuario VALUES ('ANA', 'A', 'ANA'), ('BETO', 'B', 'BETO')"));
    abre();
    escolhe(QStringLiteral("Pesquisa de Usuarios"), QStringLiteral("idusuario"), QStringLiteral("BETO"));
    form->ActLocalizar->trigger();
    EXPECT_EQ(form->DBEdit1->text(), QStringLiteral("BETO"));

    escolhe(QStringLiteral("Pesquisa de Usuarios"), QStringLiteral("idusuario"), QStringLiteral("DRAVOLTA"));
    form->ActLocalizar->trigger();
    EXPECT_EQ(form->DBEdit1->text(), QStringLiteral("BETO"));
}

// The trace of the program's connection shows the row's insert with the
// password masked, and nothing of the account statements.
TEST_F(UsuariosTest, TheSqlTraceMasksThePassword) {
    const QString login = contas.unico(QStringLiteral("TR"));
    dm->Monitor.attach(dm->ConexaoBD);
    dm->Monitor.setActive(true);
    abre();
    inclui(login, QStringLiteral("SegredoDoTrace"), QStringLiteral("RASTRO"));

    ASSERT_EQ(linhas(login), 1);
    const QString traco =
        QStringList(dm->Monitor.statements().begin(), dm->Monitor.statements().end()).join(u'\n');
    EXPECT_TRUE(traco.contains(QStringLiteral("'***'"))) << traco.toStdString();
    EXPECT_TRUE(traco.contains(QStringLiteral("'RASTRO'")));
    EXPECT_FALSE(traco.contains(QStringLiteral("SegredoDoTrace")));
    EXPECT_FALSE(traco.contains(QStringLiteral("GRANT"), Qt::CaseInsensitive));
}

// Both ways of making an account give one that logs in to the program's database.
TEST_F(UsuariosTest, BothFormsOfTheAccountStatementsWork) {
    for (const FormaConta forma : {FormaConta::GrantIdentificado, FormaConta::CriaEAltera}) {
        const QString login =
            contas.unico(forma == FormaConta::CriaEAltera ? QStringLiteral("FC") : QStringLiteral("FG"));
        conn().execute(QStringLiteral("INSERT INTO tbusuario VALUES (:l, 'x', 'x')"),
                       {{QStringLiteral("l"), login}});
        const ContaMysql conta(database->params(), forma);
        auto feito = conta.cria(login, QStringLiteral("primeira"));
        ASSERT_TRUE(std::holds_alternative<utilitarios::ContasDoUsuario>(feito));
        EXPECT_EQ(std::get<utilitarios::ContasDoUsuario>(feito).criadas, (QStringList{"%", "localhost"}));
        EXPECT_TRUE(entra(login, QStringLiteral("primeira")));
        // Again: the existing accounts get the new password, none is "created".
        feito = conta.cria(login, QStringLiteral("segunda"));
        ASSERT_TRUE(std::holds_alternative<utilitarios::ContasDoUsuario>(feito));
        EXPECT_EQ(std::get<utilitarios::ContasDoUsuario>(feito).criadas, QStringList());
        EXPECT_TRUE(std::get<utilitarios::ContasDoUsuario>(feito).alterouExistente);
        EXPECT_TRUE(entra(login, QStringLiteral("segunda")));
        EXPECT_EQ(
            contas.admin()
                .query(QStringLiteral("SELECT COUNT(*) FROM mysql.db WHERE User = :u AND Grant_priv = 'Y'"),
                       {{QStringLiteral("u"), login}})
                .integer(0, 0),
            2);
    }
}

TEST(ContaMysqlForma, FollowsTheServer) {
    EXPECT_EQ(utilitarios::formaDaConta(QStringLiteral("10.11.19-MariaDB-0+deb12u1")),
              FormaConta::GrantIdentificado);
    EXPECT_EQ(utilitarios::formaDaConta(QStringLiteral("5.5.5-10.3.39-MariaDB")),
              FormaConta::GrantIdentificado);
    EXPECT_EQ(utilitarios::formaDaConta(QStringLiteral("5.7.44")), FormaConta::GrantIdentificado);
    EXPECT_EQ(utilitarios::formaDaConta(QStringLiteral("8.0.36")), FormaConta::CriaEAltera);
    EXPECT_EQ(utilitarios::formaDaConta(QStringLiteral("8.4.0-commercial")), FormaConta::CriaEAltera);
    EXPECT_EQ(ContaMysql::bancoDoGrant(QStringLiteral("tolvera_demo")), QStringLiteral("`tolvera\\_demo`"));
    EXPECT_EQ(ContaMysql::bancoDoGrant(QStringLiteral("a%b`c\\")), QStringLiteral("`a\\%b``c\\\\`"));
}

} // namespace
