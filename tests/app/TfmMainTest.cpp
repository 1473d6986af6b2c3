/*
 * Tests the main window: its fixed layout, the six launcher groups, the five popup menu trees, and
 * whether entries are enabled according to the shared screen catalogue. It also covers how opening
 * a screen writes the report option, where popups open, the status bar panels, the start sequence
 * of login and then company, and the exit question. Real screens are replaced by FormFalso
 * factories registered in the catalogue, and modal dialogs are answered by callbacks queued on
 * dialogs(), which are consumed in the order the dialogs open. Because the catalogue is a single
 * shared instance, the fixture clears it before and after each test so that no registration leaks
 * into another.
 */
#include "app/TfmMain.h"

#include "app/CatalogoTelas.h"
#include "app/DataExtenso.h"
#include "data/TdmDados.h"
#include "forms/TDravBitmapButton.h"

#include "ScriptedDialogs.h"

#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using drav::test::dialogs;

namespace {

// The menu as text: one line per entry, two blanks of indent per submenu
// level, "---" for a separator, "(oculta)" after a hidden entry.
void despeja(const QMenu *menu, int nivel, QStringList &linhas) {
    // Recurses into each submenu with nivel + 1, so each level adds two blanks of indent; for
    // example, "Por Período &Analítico" sits three levels down and gets six blanks.
    for (const QAction *a : menu->actions()) {
        const QString recuo(nivel * 2, u' ');
        if (a->isSeparator())
            linhas << recuo + QStringLiteral("---");
        else
            linhas << recuo + a->text() + (a->isVisible() ? QString() : QStringLiteral(" (oculta)"));
        if (a->menu())
            despeja(a->menu(), nivel + 1, linhas);
    }
}

QString despeja(const QMenu *menu) {
    QStringList linhas;
    despeja(menu, 0, linhas);
    return linhas.join(u'\n');
}

// Follows a path of action texts, ampersands included. At each level it takes the first action
// whose text matches, without backtracking, and it returns null when a step has no match or a
// non-final step has no submenu. Example: {"&Financeiro", "C&ontas", "A &Receber"} walks three
// levels of pmRelatorios.
QAction *entrada(QMenu *menu, const QStringList &caminho) {
    for (QAction *a : menu->actions()) {
        if (a->text() != caminho.first())
            continue;
        if (caminho.size() == 1)
            return a;
        return a->menu() ? entrada(a->menu(), caminho.mid(1)) : nullptr;
    }
    return nullptr;
}

// A form that notes what it saw when created and when shown.
class FormFalso : public QDialog {
public:
    // Copies the report option, read through dmDados, into the caller's variable at construction,
    // before any preparation step runs.
    FormFalso(QWidget *dono, int &opcaoNaCriacao, bool *destruido = nullptr)
        : QDialog(dono), destruido_(destruido) {
        opcaoNaCriacao = dmDados->OpcaoRelatorio;
    }
    // Sets the caller's flag, so tests can see that the form was destroyed after its modal call or
    // when an exception passed through.
    ~FormFalso() override {
        if (destruido_)
            *destruido_ = true;
    }

private:
    bool *destruido_;
};

// pasta is declared before dados, so the directory exists when dados is built from its path; main
// is declared after dados, so it is also destroyed first.
struct Principal : ::testing::Test {
    QTemporaryDir pasta;
    TdmDados dados{pasta.path() + u'/'};
    std::unique_ptr<TfmMain> main;
    QStringList registradas;

    void SetUp() override {
        // The catalogue is a shared instance, so it is cleared here; otherwise a screen registered
        // by another test would leave its entries enabled.
        CatalogoTelas::instancia().limpa();
        main = std::make_unique<TfmMain>(dados);
    }
    void TearDown() override {
        CatalogoTelas::instancia().limpa();
        main.reset();
    }
    // Refreshes the window's entries right after registering, so menu items and pictures reflect
    // the new screen at once.
    void registra(const QString &classe, CatalogoTelas::Criacao cria, CatalogoTelas::Preparo prepara = {}) {
        CatalogoTelas::instancia().registraForm(classe, std::move(cria), std::move(prepara));
        registradas << classe;
        main->atualizaEntradas();
    }
    // Login and company screens that accept at once, leaving the session as set.
    void partidaAceita() {
        // Queues two answers, one for the login screen and one for the company screen, consumed in
        // that order. Each answer checks the TelaDaPartida property, so it fails the test if some
        // other dialog takes it.
        registraPartida();
        aceitaLogin();
        dialogs().answerModal([](QDialog *d) {
            EXPECT_TRUE(d->property(TelaDaPartida).toBool());
            return int(QDialog::Accepted);
        });
    }
    void registraPartida() {
        registra(QStringLiteral("TfmLogin"),
                 [this](QWidget *dono) { return std::make_unique<FormFalso>(dono, opcaoPartida); });
        registra(QStringLiteral("TFLoginEmpresa"),
                 [this](QWidget *dono) { return std::make_unique<FormFalso>(dono, opcaoPartida); });
    }
    void aceitaLogin() {
        dialogs().answerModal([this](QDialog *d) {
            EXPECT_TRUE(d->property(TelaDaPartida).toBool());
            dados.LoginAceito = true;
            return int(QDialog::Accepted);
        });
    }
    // Receives the report option the start screens see at creation; no test checks its value.
    int opcaoPartida = 0;
};

} // namespace

TEST_F(Principal, WindowShape) {
    EXPECT_EQ(main->windowTitle(), QStringLiteral("DravTolvera"));
    // Equal minimum and maximum sizes make the 659x459 window fixed.
    EXPECT_EQ(main->size(), QSize(659, 459));
    EXPECT_EQ(main->minimumSize(), main->maximumSize());
    EXPECT_FALSE(main->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(main->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(main->centralWidget()->palette().color(QPalette::Window), QColor(Qt::white));
    auto *titulo = main->findChild<QLabel *>(QStringLiteral("lbTitulo"));
    ASSERT_NE(titulo, nullptr);
    EXPECT_EQ(titulo->text(), QStringLiteral("Controle de Tolvera"));
    EXPECT_TRUE(titulo->font().bold());
    EXPECT_TRUE(titulo->font().italic());
}

TEST_F(Principal, LauncherGroups) {
    const std::tuple<QToolButton *, TDravBitmapButton *, const char *> grupos[] = {
        {main->spCadastros, main->ImgCadastro, "&Cadastros"},
        {main->spRelatorios, main->imgRelatorios, "&Relatórios"},
        {main->spUtilitarios, main->imgUtilitarios, "&Utilitários"},
        {main->spAbastece, main->imgAbastece, "&Abastecimento"},
        {main->spFinanceiro, main->imgFinanceiro, "&Financeiro"},
        {main->spMini, main->imgMini, "&Mini-dravolta"},
    };
    // Each group's position is folded into y * 1000 + x, so every group must come later by row and
    // then by column. For example, x=90 on y=10 gives 10090, which is below any position on row
    // 11.
    int anterior = -1;
    for (const auto &[legenda, imagem, texto] : grupos) {
        EXPECT_EQ(legenda->text(), QString::fromUtf8(texto));
        EXPECT_EQ(legenda->size(), QSize(82, 25));
        EXPECT_EQ(legenda->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(imagem->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_TRUE(imagem->HotTrack());
        EXPECT_FALSE(imagem->Latching());
        EXPECT_FALSE(imagem->Bitmap().isNull());
        // The caption's top must be below the picture's last row, y + height - 1.
        EXPECT_GT(legenda->y(), imagem->y() + imagem->height() - 1) << "caption under its picture";
        const int ordem = imagem->y() * 1000 + imagem->x();
        EXPECT_GT(ordem, anterior) << texto;
        anterior = ordem;
    }
    // Cadastros and Utilitários share the first row, and Abastecimento sits on a lower one.
    EXPECT_EQ(main->ImgCadastro->y(), main->imgUtilitarios->y());
    EXPECT_LT(main->ImgCadastro->y(), main->imgAbastece->y());
}

TEST_F(Principal, MenuTree) {
    const std::pair<QMenu *, const char *> menus[] = {
        {main->pmCadastros, R"(&Empresa/Safra
---
&Turmas
&Colaboradores
---
&Variedades de Café
&Glebas
---
&Grupos de Operações
&Operações
---
Eventos
&Ordens de Serviço
&Produção
---
Lançamentos)"},
        {main->pmRelatorios, R"(&Cadastros
  &Variedades de Café
  &Turmas
  &Glebas
  &Operações
  &Colaboradores
  Ordens de &Serviço
    &Analítico
    &Descritivo
&Produções
  Por &Turma
    Diário &Sintético
    Diário &Analítico
    &Separado Por Ordem de Produção
  Por &Colaborador
    &Empresa
    E&xtra Empresa
      &Por Período Sintético
      Por Período &Analítico
      &Separado Por Ordem de Produção
    &Gleba
  &Por Gleba
  Por &Ordem de Serviço
  Por Período
C&omparativo entre Safras
  &Relatórios de Produtividade
    Por &Gleba
    Por &Colaborador
  &Gráficos de Produtividade
    Por &Gleba
    Por &Colaborador
&Resumo Pagamento Bruto
  &Sintético
  &Analítico
  ---
  Analitico Total
  Valor Bruto Total
  Por &Operação
  Por &Turma
Resumo de O&rdem
A&testado Médico
---
&Abastecimento
  &Marcas
  Gr&upo de Veículos
  &Veículos
  ---
  &Operadores
  &Frentistas
  &Combustíveis
  ---
  &Abastecimentos
---
&Financeiro
  &Bancos
  &Contas
  C&lientes
  &Fornecedores
  Estoque
    &Grupos
    &SubGrupos
    &Ítens
  C&ontas
    A &Pagar
    A &Receber
&Manutenção de Produção)"},
        {main->pmUtilitarios, R"(&Parâmetro
&Usuarios
&Exportação
  &Folha de Pagamento
&Ficha Financeira (oculta)
&Backup do sistema
Tro&car de Empresa
&Transferência de Button
&Importação do MiniTolvera
---
&Sobre)"},
        {main->pmAbastece, R"(&Marca
&Grupo de Veículo
&Operador
&Veículo
---
&Frentista
&Combustível
---
&Abastecimentos)"},
        {main->pmFinanceiro, R"(&Bancos
&Cidades
---
&Fornecedores
C&lientes
&Estoques
  &Unidades
  &Grupos
  &Ítem de Estoque
---
Contas a &Pagar
Contas a &Receber
&Movimentação
---
&Serviço
Ma&nutenção)"},
    };
    // Compares each whole tree as text, so a change in order, ampersand, separator or visibility
    // shows up as a difference; the "(oculta)" mark comes from despeja.
    for (const auto &[menu, esperado] : menus)
        EXPECT_EQ(despeja(menu), QString::fromUtf8(esperado)) << menu->objectName().toStdString();
    EXPECT_EQ(main->pmCadastros->objectName(), QStringLiteral("pmCadastros"));
    EXPECT_EQ(main->pmFinanceiro->objectName(), QStringLiteral("pmFinanceiro"));
}

TEST_F(Principal, EntriesWithoutTheirScreenAreDisabled) {
    // &Glebas starts disabled because no TFGleba screen is registered yet.
    QAction *glebas = entrada(main->pmCadastros, {QStringLiteral("&Glebas")});
    ASSERT_NE(glebas, nullptr);
    EXPECT_FALSE(glebas->isEnabled());
    int opcao = 0;
    CatalogoTelas::instancia().registraForm(QStringLiteral("TFGleba"), [&](QWidget *dono) {
        return std::make_unique<FormFalso>(dono, opcao);
    });
    registradas << QStringLiteral("TFGleba");
    Q_EMIT main->pmCadastros->aboutToShow();  // screens registered later show up when the menu opens
    EXPECT_TRUE(glebas->isEnabled());

    QAction *sobre = entrada(main->pmUtilitarios, {QStringLiteral("&Sobre")});
    // Registers the program's own screens, among them the one behind &Sobre, which opens a dialog
    // named fmSobre.
    registraTelasDoSistema();
    main->atualizaEntradas();
    EXPECT_TRUE(sobre->isEnabled());
    dialogs().answerModal([](QDialog *d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("fmSobre"));
        return int(QDialog::Accepted);
    });
    sobre->trigger();
}

TEST_F(Principal, ReportOptionIsWrittenAfterCreationAndBeforeShowing) {
    struct Caso {
        QStringList caminho;
        const char *classe;
        int opcao;
    };
    // The creation callback must still see the 77 set below, while the preparation step and the
    // shown dialog see the case's option. For example, Diário &Analítico gives 77, then 3, then 3.
    const Caso casos[] = {
        {{"&Produções", "Por &Turma", "Diário &Sintético"}, "TFrProducao", 1},
        {{"&Produções", "Por &Turma", "Diário &Analítico"}, "TFrProducao", 3},
        {{"&Produções", "Por &Turma", "&Separado Por Ordem de Produção"}, "TFrProducao", 2},
        {{"&Produções", "Por &Colaborador", "E&xtra Empresa", "Por Período &Analítico"}, "TFrPeriodoColaborador", 3},
        {{"&Resumo Pagamento Bruto", "&Sintético"}, "TFrResumoPagto", 0},
        {{"&Resumo Pagamento Bruto", "Valor Bruto Total"}, "TFrResumoPagto", 5},
        {{"&Resumo Pagamento Bruto", "Por &Turma"}, "TFrResumoPagto", 3},
        {{"&Financeiro", "C&lientes"}, "TFFiltroClieFornec", 1},
        {{"&Financeiro", "&Fornecedores"}, "TFFiltroClieFornec", 2},
        {{"&Financeiro", "C&ontas", "A &Receber"}, "TFFiltroContas", 2},
    };
    for (const Caso &c : casos) {
        int naCriacao = -1, noPreparo = -1, opcaoDoPreparo = -99, aoMostrar = -1;
        bool destruido = false;
        // Registered anew on each pass, with callbacks bound to this pass's locals; several cases
        // share a class name.
        registra(
            QString::fromLatin1(c.classe),
            [&](QWidget *dono) { return std::make_unique<FormFalso>(dono, naCriacao, &destruido); },
            [&](QDialog &, int opcao) {
                noPreparo = dados.OpcaoRelatorio;
                opcaoDoPreparo = opcao;
            });
        dados.OpcaoRelatorio = 77;
        dialogs().answerModal([&](QDialog *) {
            aoMostrar = dados.OpcaoRelatorio;
            return int(QDialog::Rejected);
        });
        QAction *a = entrada(main->pmRelatorios, c.caminho);
        ASSERT_NE(a, nullptr) << c.caminho.join(u'/').toStdString();
        ASSERT_TRUE(a->isEnabled());
        // The modal answer rejects, so the only effects checked are the option values and the
        // destruction of the form.
        a->trigger();
        EXPECT_EQ(naCriacao, 77) << c.classe;
        EXPECT_EQ(noPreparo, c.opcao) << c.classe;
        EXPECT_EQ(opcaoDoPreparo, c.opcao) << c.classe;
        EXPECT_EQ(aoMostrar, c.opcao) << c.classe;
        EXPECT_TRUE(destruido) << "form destroyed after the modal call";
    }
}

// Resumo de O&rdem has no report option, so the value 4 set before it is still there afterwards.
TEST_F(Principal, EntryWithoutOptionLeavesItAlone) {
    int naCriacao = -1;
    registra(QStringLiteral("TFrResumoOrdem"),
             [&](QWidget *dono) { return std::make_unique<FormFalso>(dono, naCriacao); });
    dados.OpcaoRelatorio = 4;
    dialogs().answerModal([](QDialog *) { return int(QDialog::Accepted); });
    entrada(main->pmRelatorios, {QStringLiteral("Resumo de O&rdem")})->trigger();
    EXPECT_EQ(dados.OpcaoRelatorio, 4);
}

TEST_F(Principal, FormIsDestroyedWhenAnExceptionPasses) {
    bool destruido = false;
    int opcao = 0;
    registra(QStringLiteral("TFGleba"),
             [&](QWidget *dono) { return std::make_unique<FormFalso>(dono, opcao, &destruido); });
    // The scripted modal answer throws, so the exception leaves abreTela while the form is alive;
    // the destroyed flag shows the form was still freed.
    dialogs().answerModal([](QDialog *) -> int { throw std::runtime_error("falha na tela"); });
    EXPECT_THROW(main->abreTela(QStringLiteral("TFGleba")), std::runtime_error);
    EXPECT_TRUE(destruido);
}

TEST_F(Principal, ListingReportGetsItsEmptyMessage) {
    QString recebida;
    // A listing report is registered as a callback rather than a form, and it receives the text to
    // show when there is nothing to list.
    CatalogoTelas::instancia().registraListagem(
        QStringLiteral("TFrMarcas"), [&](QWidget *, const QString &vazia) { recebida = vazia; });
    registradas << QStringLiteral("TFrMarcas");
    main->atualizaEntradas();
    entrada(main->pmRelatorios, {QStringLiteral("&Abastecimento"), QStringLiteral("&Marcas")})->trigger();
    EXPECT_EQ(recebida, QStringLiteral("Não há marca cadastrada!"));
}

TEST_F(Principal, PopupOpensAtPictureOffsetFromTheWholeWindow) {
    main->move(20, 10);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    const std::tuple<QToolButton *, TDravBitmapButton *, QMenu *, QPoint> casos[] = {
        {main->spCadastros, main->ImgCadastro, main->pmCadastros, {60, 60}},
        {main->spRelatorios, main->imgRelatorios, main->pmRelatorios, {60, 80}},
        {main->spUtilitarios, main->imgUtilitarios, main->pmUtilitarios, {60, 80}},
        {main->spAbastece, main->imgAbastece, main->pmAbastece, {60, 60}},
        {main->spFinanceiro, main->imgFinanceiro, main->pmFinanceiro, {80, 80}},
    };
    for (const auto &[legenda, imagem, menu, desvio] : casos) {
        // The expected point is the window frame's top-left, which includes the title bar, plus
        // the picture's position plus the group's offset; for example, Financeiro uses (80, 80).
        const QPoint esperado = main->frameGeometry().topLeft() + imagem->pos() + desvio;
        EXPECT_EQ(main->posicaoMenu(imagem, desvio), esperado);
        legenda->click();
        EXPECT_TRUE(menu->isVisible()) << menu->objectName().toStdString();
        menu->hide();
        QTest::mouseClick(imagem, Qt::LeftButton, {}, QPoint(0, 0));  // even on a transparent pixel
        EXPECT_TRUE(menu->isVisible()) << menu->objectName().toStdString();
        // Only x is compared for the menu that opened.
        EXPECT_EQ(menu->pos().x(), esperado.x());
        menu->hide();
    }
    // The picture's pos() is already in window coordinates, which is what lets the expected point
    // above add it to the frame corner.
    EXPECT_EQ(main->ImgCadastro->mapTo(main.get(), QPoint(0, 0)), main->ImgCadastro->pos());
}

TEST_F(Principal, CaptionButtonsCarryTheirMenuAsContextMenu) {
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    const std::pair<QToolButton *, QMenu *> casos[] = {
        {main->spCadastros, main->pmCadastros},     {main->spRelatorios, main->pmRelatorios},
        {main->spUtilitarios, main->pmUtilitarios}, {main->spAbastece, main->pmAbastece},
        {main->spFinanceiro, main->pmFinanceiro},
    };
    for (const auto &[legenda, menu] : casos) {
        // A mouse context-menu event at (5, 5), carrying the matching global point, must open the
        // caption's own menu; spMini has no menu and keeps the default policy.
        QContextMenuEvent clique(QContextMenuEvent::Mouse, QPoint(5, 5), legenda->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(legenda, &clique);
        EXPECT_TRUE(menu->isVisible()) << menu->objectName().toStdString();
        menu->hide();
    }
    EXPECT_EQ(main->spMini->contextMenuPolicy(), Qt::DefaultContextMenu);
}

TEST_F(Principal, MiniOpensTheCollectorDirectly) {
    // The Mini picture stays disabled until TfmMinidravTolvera is registered; its caption then
    // opens that one screen, with no menu in between.
    EXPECT_FALSE(main->imgMini->isEnabled());
    int opcao = 0;
    registra(QStringLiteral("TfmMinidravTolvera"),
             [&](QWidget *dono) { return std::make_unique<FormFalso>(dono, opcao); });
    EXPECT_TRUE(main->imgMini->isEnabled());
    dialogs().answerModal([](QDialog *) { return int(QDialog::Rejected); });
    main->spMini->click();
    EXPECT_EQ(dialogs().shown().size(), 1u);
}

TEST_F(Principal, StatusBarPanels) {
    const QWidget *barra = main->StatusBar1;
    EXPECT_EQ(barra->height(), 22);
    EXPECT_EQ(barra->geometry().bottom(), main->height() - 1);
    // The colour is taken from an integer with red in the low byte, green in the next and blue in
    // the third.
    EXPECT_EQ(barra->palette().color(QPalette::Window), QColor::fromRgb(14012624 & 0xff, (14012624 >> 8) & 0xff,
                                                                        (14012624 >> 16) & 0xff));
    // The panels sit side by side from x=0, so they start at 0, 200, 350 and 470.
    const int larguras[] = {200, 150, 120, 200};
    int x = 0;
    for (int i = 0; i < 4; ++i) {
        auto *painel = barra->findChild<QLabel *>(QStringLiteral("Panel%1").arg(i + 1));
        ASSERT_NE(painel, nullptr);
        EXPECT_EQ(painel->x(), x);
        EXPECT_EQ(painel->width(), larguras[i]);
        EXPECT_TRUE(painel->alignment() & Qt::AlignHCenter);
        x += larguras[i];
    }
    dados.NomeEmpresaAtual = QStringLiteral("FAZENDA SÃO JOÃO");
    dados.SafraAtual = 2009;
    dados.UsuarioAtual = QStringLiteral("ADMIN");
    // Panels 1 to 3 show the company name, the harvest year as text and the user, read from the
    // data module.
    main->atualizaPaineis();
    EXPECT_EQ(main->painel(1), QStringLiteral("FAZENDA SÃO JOÃO"));
    EXPECT_EQ(main->painel(2), QStringLiteral("2009"));
    EXPECT_EQ(main->painel(3), QStringLiteral("ADMIN"));
}

// Each start screen is removed in turn. inicia must then return false and show a critical message
// naming the missing screen.
TEST_F(Principal, StartWithoutTheLoginOrCompanyScreenIsRefused) {
    for (const char *falta : {"TfmLogin", "TFLoginEmpresa"}) {
        SCOPED_TRACE(falta);
        CatalogoTelas::instancia().limpa();
        registraPartida();
        CatalogoTelas::instancia().remove(QString::fromLatin1(falta));
        dados.LoginAceito = false;
        if (QByteArray(falta) != "TfmLogin")
            aceitaLogin();
        dialogs().answer(drav::dlg::Ok);
        EXPECT_FALSE(main->inicia());
        ASSERT_FALSE(dialogs().shown().empty());
        EXPECT_EQ(dialogs().last().message.text,
                  QStringLiteral("A tela %1 não está instalada no programa: o sistema não pode iniciar.")
                      .arg(QString::fromLatin1(falta)));
        EXPECT_EQ(dialogs().last().message.icon, drav::dlg::Icon::Critical);
        dialogs().reset();
    }
}

TEST_F(Principal, StartFillsThePanels) {
    dados.NomeEmpresaAtual = QStringLiteral("FAZENDA BOA VISTA");
    dados.SafraAtual = 2008;
    dados.UsuarioAtual = QStringLiteral("JOSE");
    partidaAceita();
    EXPECT_TRUE(main->inicia());
    EXPECT_EQ(main->painel(1), QStringLiteral("FAZENDA BOA VISTA"));
    EXPECT_EQ(main->painel(2), QStringLiteral("2008"));
    EXPECT_EQ(main->painel(3), QStringLiteral("JOSE"));
    // Panel 4 shows today's date in words, as produced by DataPorExtenso.
    EXPECT_EQ(main->painel(4), DataPorExtenso(QDate::currentDate()));
}

// The creation order is recorded, and the two queued answers are consumed in the same order: first
// the login sets the user, then the company sets the name and year.
TEST_F(Principal, StartRunsLoginThenCompanyDialog) {
    QStringList ordem;
    int opcao = 0;
    registra(QStringLiteral("TfmLogin"), [&](QWidget *dono) {
        ordem << QStringLiteral("login");
        return std::make_unique<FormFalso>(dono, opcao);
    });
    registra(QStringLiteral("TFLoginEmpresa"), [&](QWidget *dono) {
        ordem << QStringLiteral("empresa");
        return std::make_unique<FormFalso>(dono, opcao);
    });
    dialogs().answerModal([&](QDialog *) {
        dados.LoginAceito = true;
        dados.UsuarioAtual = QStringLiteral("MARIA");
        return int(QDialog::Accepted);
    });
    dialogs().answerModal([&](QDialog *) {
        dados.NomeEmpresaAtual = QStringLiteral("SITIO ALEGRE");
        dados.SafraAtual = 2007;
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(main->inicia());
    EXPECT_EQ(ordem, (QStringList{QStringLiteral("login"), QStringLiteral("empresa")}));
    EXPECT_EQ(main->painel(1), QStringLiteral("SITIO ALEGRE"));
    EXPECT_EQ(main->painel(2), QStringLiteral("2007"));
    EXPECT_EQ(main->painel(3), QStringLiteral("MARIA"));
}

// A rejected login with LoginAceito false ends inicia with false before the company screen is ever
// created.
TEST_F(Principal, RefusedLoginEndsTheStart) {
    int opcao = 0;
    bool empresa = false;
    registra(QStringLiteral("TfmLogin"), [&](QWidget *dono) { return std::make_unique<FormFalso>(dono, opcao); });
    registra(QStringLiteral("TFLoginEmpresa"), [&](QWidget *dono) {
        empresa = true;
        return std::make_unique<FormFalso>(dono, opcao);
    });
    dados.LoginAceito = false;
    dialogs().answerModal([](QDialog *) { return int(QDialog::Rejected); });
    EXPECT_FALSE(main->inicia());
    EXPECT_FALSE(empresa);
}

// Changing company reruns only the company screen. Panels 1 and 2 take the new values, the user
// stays, and the date panel is left as it was.
TEST_F(Principal, ChangingCompanyRefillsPanelsOneToThree) {
    dados.NomeEmpresaAtual = QStringLiteral("ANTIGA");
    dados.SafraAtual = 2008;
    dados.UsuarioAtual = QStringLiteral("JOSE");
    partidaAceita();
    ASSERT_TRUE(main->inicia());
    const QString data = main->painel(4);
    registra(QStringLiteral("TFLoginEmpresa"),
             [&](QWidget *dono) { return std::make_unique<FormFalso>(dono, opcaoPartida); });
    dialogs().answerModal([&](QDialog *) {
        dados.NomeEmpresaAtual = QStringLiteral("NOVA");
        dados.SafraAtual = 2009;
        return int(QDialog::Accepted);
    });
    entrada(main->pmUtilitarios, {QStringLiteral("Tro&car de Empresa")})->trigger();
    EXPECT_EQ(main->painel(1), QStringLiteral("NOVA"));
    EXPECT_EQ(main->painel(2), QStringLiteral("2009"));
    EXPECT_EQ(main->painel(3), QStringLiteral("JOSE"));
    EXPECT_EQ(main->painel(4), data);
}

// Answering No makes close() return false and keeps both the window and the settings file.
TEST_F(Principal, ExitQuestionNoKeepsTheWindow) {
    dados.ArquivoConfig = std::make_unique<drav::IniFile>(pasta.path() + QStringLiteral("/BdMysql.ini"));
    main->show();
    dialogs().answer(drav::dlg::No);
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(main->isVisible());
    EXPECT_NE(dados.ArquivoConfig, nullptr);
    ASSERT_EQ(dialogs().shown().size(), 1u);
    const drav::dlg::Message &m = dialogs().last().message;
    EXPECT_EQ(m.text, QStringLiteral("Deseja sair do sistema ?"));
    EXPECT_EQ(m.title, QStringLiteral("Aviso"));
    EXPECT_EQ(m.icon, drav::dlg::Icon::Question);
    EXPECT_EQ(m.buttons, drav::dlg::Yes | drav::dlg::No);
}

// Answering Yes frees ArquivoConfig, drops the database connection and lets the window close.
TEST_F(Principal, ExitQuestionYesFreesTheSettingsAndCloses) {
    dados.ArquivoConfig = std::make_unique<drav::IniFile>(pasta.path() + QStringLiteral("/BdMysql.ini"));
    main->show();
    dialogs().answer(drav::dlg::Yes);
    EXPECT_TRUE(main->close());
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(dados.ArquivoConfig, nullptr);
    EXPECT_FALSE(dados.ConexaoBD.isConnected());
}
