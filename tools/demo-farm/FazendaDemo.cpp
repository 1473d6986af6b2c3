/*
 * Fills a demo farm database with two companies: company 1 is sized by `Escala`, and company 2
 * gets a small fixed share. `geraFazenda` writes, inside one transaction, the registers, then
 * teams, plots and workers, then orders, the season's production and the monthly entries, in that
 * order because later rows use ids written earlier. One `QRandomGenerator` seeded from
 * `escala.semente` is shared by all the steps, so the same seed and scale give the same data.
 * `geraFuncionariosPonto` and `diaDoColetor` build time-clock data with the same names and memory
 * codes, and `geraUsuarios` creates the demo login accounts.
 */
#include "FazendaDemo.h"

#include "platform/dataset/Transaction.h"
#include "platform/db/Bulk.h"
#include "utilities/ContaMysql.h"

#include <QRandomGenerator>

#include <array>
#include <stdexcept>

namespace drav::demo {

namespace {

constexpr int kEmpresa = 1;
constexpr int kEmpresaPequena = 2;
// `turmas()`, the worker ranges in `producao` and `diaDoColetor` all assume this team size.
constexpr int kColaboradoresPorTurma = 30;
constexpr int kPrimeiroDaPequena = 5001;

// `nome()` pairs these lists: 24 first names by 18 surnames give 432 different names before any
// repeats.
const std::array kNomes{"JOSE",   "MARIA",    "ANTONIO", "ANA",      "FRANCISCO", "FRANCISCA",
                        "CARLOS", "ADRIANA",  "PAULO",   "JULIANA",  "PEDRO",     "MARCIA",
                        "LUCAS",  "FERNANDA", "LUIZ",    "PATRICIA", "MARCOS",    "ALINE",
                        "LUIS",   "SANDRA",   "GABRIEL", "CAMILA",   "RAFAEL",    "AMANDA"};
const std::array kSobrenomes{"DA SILVA", "DOS SANTOS", "OLIVEIRA", "SOUZA", "RODRIGUES", "FERREIRA",
                             "ALVES",    "PEREIRA",    "LIMA",     "GOMES", "COSTA",     "RIBEIRO",
                             "MARTINS",  "CARVALHO",   "ALMEIDA",  "LOPES", "SOARES",    "FERNANDES"};
const std::array kVariedades{"CATUAI VERMELHO", "CATUAI AMARELO", "MUNDO NOVO",
                             "BOURBON AMARELO", "TOPAZIO",        "ACAIA"};

// An operation, the event it pays under, its price per unit and the
// quantities a worker makes in a day.
struct Operacao {
    const char *nome;
    int grupo;
    int evento;
    double preco;
    int minimo, maximo;
};
// Group 1 is what `producao` treats as harvest. The event codes 20, 30 and 50 match rows that
// `cadastros` writes to tbeventos for both companies.
const std::array kOperacoes{
    Operacao{"DERRICA MANUAL", 1, 20, 0.35, 40, 140}, Operacao{"COLHEITA NO PANO", 1, 20, 0.42, 30, 110},
    Operacao{"ARRUACAO", 2, 30, 1.25, 2, 9},          Operacao{"ESPARRAMACAO", 2, 30, 1.10, 2, 8},
    Operacao{"CAPINA MANUAL", 2, 50, 2.80, 1, 4},     Operacao{"ADUBACAO", 3, 50, 3.50, 1, 3},
};

int turmas(const Escala &e) {
    // Rounds up: 61 workers give (61 + 29) / 30 = 3 teams. Zero workers still give one team.
    return std::max(1, (e.colaboradores + kColaboradoresPorTurma - 1) / kColaboradoresPorTurma);
}

QString memoria(int empresa, int colaborador) {
    // Puts the company above the low 16 bits and the worker below, as five upper-case hex digits.
    // Company 1, worker 26 gives 0x1001A, so "1001A". Company 2, worker 0 gives "20000".
    return QStringLiteral("%1").arg(empresa * 0x10000 + colaborador, 5, 16, QLatin1Char('0')).toUpper();
}

QString nome(int colaborador) {
    const auto n = size_t(colaborador);
    // Worker 25 gives 25 % 24 = 1, so MARIA, and (25 / 24) % 18 = 1, so DOS SANTOS.
    return QStringLiteral("%1 %2").arg(QLatin1String(kNomes[n % kNomes.size()]),
                                       QLatin1String(kSobrenomes[(n / kNomes.size()) % kSobrenomes.size()]));
}

void cadastros(db::Connection &c, const Escala &e) {
    c.executeScript(QStringLiteral(
        "INSERT INTO tbempresa (idempresa, nome, endereco) VALUES (1, 'FAZENDA SANTA HELENA', 'RODOVIA MG "
        "050 KM 12'),"
        " (2, 'FAZENDA BOA VISTA', 'ESTRADA DO CAFEZAL S/N');"
        "INSERT INTO tbgrupoopera (idgrupo, nomegrupo, idempresa) VALUES (1, 'COLHEITA', 1), (2, 'TRATOS "
        "CULTURAIS', 1),"
        " (3, 'ADUBACAO', 1), (4, 'COLHEITA', 2), (5, 'TRATOS CULTURAIS', 2), (6, 'ADUBACAO', 2);"
        "INSERT INTO tbeventos (idevento, descricao, idempresa) VALUES (10, 'ATESTADO', 1), (20, 'COLHEITA', "
        "1),"
        " (30, 'ARRUACAO', 1), (40, 'PREMIO', 1), (50, 'TRATOS', 1), (10, 'ATESTADO', 2), (20, 'COLHEITA', "
        "2),"
        " (30, 'ARRUACAO', 2), (40, 'PREMIO', 2), (50, 'TRATOS', 2);"));
    // Each company gets the season before `e.safra` and the season itself, plus a team 0 for
    // monthly staff. Order 0 later refers to that team.
    for (int empresa : {kEmpresa, kEmpresaPequena}) {
        const db::Params p{{QStringLiteral("e"), empresa}, {QStringLiteral("s"), e.safra}};
        c.execute(QStringLiteral(
                      "INSERT INTO tbsafra (idsafra, descricao, idempresa) VALUES (:s - 1, "
                      "CONCAT('SAFRA ', :s - 1, '/', :s), :e), (:s, CONCAT('SAFRA ', :s, '/', :s + 1), :e)"),
                  p);
        c.execute(QStringLiteral("INSERT INTO tbturma (idturma, nome, idempresa, responsavel) VALUES "
                                 "(0, 'MENSALISTA', :e, '')"),
                  p);
    }
    db::BulkInsert variedades(c, QStringLiteral("tbvariedade"), {"idvariedade", "descricao", "idempresa"});
    db::BulkInsert operacoes(c, QStringLiteral("tboperacao"),
                             {"idoperacao", "nomeoperacao", "idempresa", "idgrupo"});
    for (int empresa : {kEmpresa, kEmpresaPequena}) {
        for (size_t v = 0; v < kVariedades.size(); ++v)
            variedades.add({int(v) + 1, QString::fromLatin1(kVariedades[v]), empresa});
        for (size_t o = 0; o < kOperacoes.size(); ++o)
            operacoes.add({int(o) + 1 + (empresa - 1) * 10, QString::fromLatin1(kOperacoes[o].nome), empresa,
                           kOperacoes[o].grupo + (empresa - 1) * 3});
    }
    variedades.finish();
    operacoes.finish();
}

// Teams, plots and workers; returns the workers written.
int pessoas(db::Connection &c, const Escala &e, QRandomGenerator &sorte) {
    db::BulkInsert turma(c, QStringLiteral("tbturma"), {"idturma", "nome", "idempresa", "responsavel"});
    for (int t = 1; t <= turmas(e); ++t)
        turma.add({t, QStringLiteral("TURMA %1").arg(t), kEmpresa, nome(t * 7)});
    // Company 2 has a single team, which the per-team loop above does not create.
    turma.add({1, QStringLiteral("TURMA 1"), kEmpresaPequena, nome(3)});
    turma.finish();

    db::BulkInsert gleba(
        c, QStringLiteral("tbgleba"),
        {"idgleba", "nomegleba", "idempresa", "qtdplantas", "dataplantio", "idvariedade", "qtdhectare"});
    for (int g = 1; g <= 24; ++g) {
        // Plots 1 to 16 belong to company 1 and plots 17 to 24 to company 2. `ordens` relies on
        // this split.
        const int empresa = g <= 16 ? kEmpresa : kEmpresaPequena;
        // bounded(120) gives 0 to 119, so a plot covers 4 to 33.75 hectares in quarter steps. It
        // holds 3300 plants per hectare.
        const double hectares = 4 + sorte.bounded(120) / 4.0;
        gleba.add({g, QStringLiteral("TALHAO %1").arg(g, 2, 10, QLatin1Char('0')), empresa,
                   int(hectares * 3300), QDate(1998 + g % 20, 1 + g % 12, 1), 1 + g % int(kVariedades.size()),
                   hectares});
    }
    gleba.finish();

    db::BulkInsert colaborador(c, QStringLiteral("tbcolaborador"),
                               {"idcolaborador", "nome", "idempresa", "idturma", "memoria", "demitido"});
    int escritos = 0;
    // Worker i joins team 1 + (i - 1) / 30, matching the teams written above. About 3 in 100 are
    // marked dismissed.
    for (int i = 1; i <= e.colaboradores; ++i, ++escritos)
        colaborador.add({i, nome(i), kEmpresa, 1 + (i - 1) / kColaboradoresPorTurma, memoria(kEmpresa, i),
                         sorte.bounded(100) < 3 ? QStringLiteral("S") : QStringLiteral("N")});
    // Company 2 gets at least five workers, or a tenth of the scale. Their ids start at 5001,
    // while their memory codes count from 0.
    for (int i = 0; i < std::max(5, e.colaboradores / 10); ++i, ++escritos)
        colaborador.add({kPrimeiroDaPequena + i, nome(i + 11), kEmpresaPequena, 1,
                         memoria(kEmpresaPequena, i), QStringLiteral("N")});
    colaborador.finish();
    return escritos;
}

struct Ordem {
    int id;
    int empresa;
    int turma;
    size_t operacao;
};

std::vector<Ordem> ordens(db::Connection &c, const Escala &e) {
    std::vector<Ordem> lista;
    db::BulkInsert ordem(c, QStringLiteral("tbordem"),
                         {"idordem", "idempresa", "idturma", "dataordem", "idoperacao", "datainicio",
                          "precounit", "status", "idgleba", "idevento", "idsafra"});
    const QDate inicio(e.safra, 5, 1);
    // Order 0 of each company holds the certificates.
    ordem.add({0, kEmpresa, 0, inicio, 1, inicio, 0, QStringLiteral("A"), 1, 10, e.safra});
    int id = 1;
    for (int t = 1; t <= turmas(e); ++t)
        for (size_t o = 0; o < kOperacoes.size(); ++o, ++id) {
            // Only plots 1 to 16 are used, which are company 1's. The team and operation rotate
            // the choice.
            const int gleba = 1 + (t * 3 + int(o)) % 16;
            ordem.add({id, kEmpresa, t, inicio, int(o) + 1, inicio, kOperacoes[o].preco, QStringLiteral("A"),
                       gleba, kOperacoes[o].evento, e.safra});
            lista.push_back({id, kEmpresa, t, o});
        }
    // Company 2 gets just the two harvest operations, ids 11 and 12, on plots 17 and 18.
    for (size_t o = 0; o < 2; ++o, ++id) {
        ordem.add({id, kEmpresaPequena, 1, inicio, int(o) + 11, inicio, kOperacoes[o].preco,
                   QStringLiteral("A"), 17 + int(o), kOperacoes[o].evento, e.safra});
        lista.push_back({id, kEmpresaPequena, 1, o});
    }
    ordem.finish();
    // The returned list leaves out order 0. `geraFazenda` adds one for it when it counts the
    // orders.
    return lista;
}

// Working days of the season: Monday to Saturday, May to September.
std::vector<QDate> diasDeTrabalho(const Escala &e) {
    std::vector<QDate> dias;
    for (QDate d(e.safra, 5, 2); d <= QDate(e.safra, 9, 30); d = d.addDays(1))
        if (d.dayOfWeek() != Qt::Sunday)
            dias.push_back(d);
    return dias;
}

QString hora(QRandomGenerator &sorte) {
    // Gives times from 06:00:00 up to 15:59:59.
    const int segundos = 6 * 3600 + int(sorte.bounded(10 * 3600));
    return QTime(0, 0).addSecs(segundos).toString(QStringLiteral("hh:mm:ss"));
}

// The season: each day, every team works on one order of its own
// (harvest most days), every worker of the team brings one quantity; the
// first weeks are closed ("F").
Resumo producao(db::Connection &c, const Escala &e, const std::vector<Ordem> &lista,
                QRandomGenerator &sorte) {
    // Production rows are sent in batches with the row and byte limits given here. Certificates
    // are written alongside them.
    Resumo r;
    db::BulkInsert rows(c, QStringLiteral("tbproducao"),
                        {"idempresa", "idordem", "idcolaborador", "qtdunit", "data", "status", "hora",
                         "idempresacolaborador", "idsafra"},
                        2000, 4 << 20);
    db::BulkInsert atestados(
        c, QStringLiteral("tbatestado"),
        {"idempresa", "idordem", "idcolaborador", "dataatestado", "data", "hora", "idempresacolaborador"});
    const std::vector<QDate> dias = diasDeTrabalho(e);
    const QDate fechadoAte(e.safra, 5, 31);
    // A smaller production than the season holds is spread over all of it.
    const double capacidade = double(dias.size()) * (e.colaboradores + std::max(5, e.colaboradores / 10));
    const double parte = std::min(1.0, double(e.producao) / capacidade);
    // Passes over the season repeat until the target is met. A pass that adds no production row
    // ends the loop, so it cannot run forever.
    for (qint64 antes = -1; r.producoes < e.producao && r.producoes != antes;) {
        antes = r.producoes;
        for (const QDate &dia : dias) {
            for (const Ordem &o : lista) {
                if (r.producoes >= e.producao)
                    break;
                // Each team works on one order a day; harvest three days in four.
                const bool colheita = dia.dayOfYear() % 4 != 0;
                // On harvest days only group 1 orders run, and on other days only the rest. The
                // parity test picks one of them per team. For team 1 on day 10 of the year, 10 % 4
                // is not 0, so it is a harvest day, and (10 + 1) % 2 = 1 selects COLHEITA NO PANO.
                if ((kOperacoes[o.operacao].grupo == 1) != colheita ||
                    size_t(dia.dayOfYear() + o.turma) % 2 != o.operacao % 2)
                    continue;
                const int primeiro =
                    o.empresa == kEmpresa ? 1 + (o.turma - 1) * kColaboradoresPorTurma : kPrimeiroDaPequena;
                const int ultimo = o.empresa == kEmpresa
                                       ? std::min(e.colaboradores, o.turma * kColaboradoresPorTurma)
                                       : kPrimeiroDaPequena + std::max(5, e.colaboradores / 10) - 1;
                const Operacao &op = kOperacoes[o.operacao];
                for (int w = primeiro; w <= ultimo && r.producoes < e.producao; ++w) {
                    if (sorte.generateDouble() >= parte)
                        continue;
                    // About 2 in 100 chosen workers bring a certificate on order 0, dated the next
                    // day, instead of a quantity. These rows do not count toward the production
                    // target.
                    if (sorte.bounded(100) < 2) {
                        atestados.add({o.empresa, 0, w, dia, dia.addDays(1), hora(sorte), o.empresa});
                        ++r.atestados;
                        continue;
                    }
                    // The quantity falls between the operation's minimum and maximum, plus 0,
                    // 0.25, 0.5 or 0.75.
                    const double qtd =
                        op.minimo + sorte.bounded(op.maximo - op.minimo + 1) + sorte.bounded(4) / 4.0;
                    rows.add({o.empresa, o.id, w, qtd, dia,
                              dia <= fechadoAte ? QStringLiteral("F") : QStringLiteral("A"), hora(sorte),
                              o.empresa, e.safra});
                    ++r.producoes;
                }
            }
        }
        // A bigger scale than one season holds repeats the season: the
        // time of day keeps the rows apart.
    }
    rows.finish();
    atestados.finish();
    return r;
}

qint64 lancamentos(db::Connection &c, const Escala &e, QRandomGenerator &sorte) {
    // Roughly 15 in 100 of company 1's workers get a bonus under event 40 in each month from May
    // to September, worth 50 to 249 and dated the 28th.
    db::BulkInsert rows(c, QStringLiteral("tblancamento"),
                        {"idevento", "idcolaborador", "idempresa", "qtdhora", "referencia", "valor", "ano",
                         "mes", "dataref"});
    qint64 n = 0;
    for (int mes = 5; mes <= 9; ++mes)
        for (int w = 1; w <= e.colaboradores; ++w)
            if (sorte.bounded(100) < 15) {
                rows.add({40, w, kEmpresa, QStringLiteral("08:00"), 1, 50 + sorte.bounded(200), e.safra, mes,
                          QDate(e.safra, mes, 28)});
                ++n;
            }
    rows.finish();
    return n;
}

} // namespace

Resumo geraFazenda(db::Connection &conexao, const Escala &escala) {
    QRandomGenerator sorte(escala.semente);
    // `commit()` is reached only when every step has returned. An exception from any step leaves
    // the transaction uncommitted.
    ds::TransactionGuard guard(conexao);
    cadastros(conexao, escala);
    const int colaboradores = pessoas(conexao, escala, sorte);
    const std::vector<Ordem> lista = ordens(conexao, escala);
    Resumo r = producao(conexao, escala, lista, sorte);
    r.lancamentos = lancamentos(conexao, escala, sorte);
    guard.commit();
    r.colaboradores = colaboradores;
    // The extra one counts order 0, which is not in `lista`.
    r.ordens = int(lista.size()) + 1;
    return r;
}

void geraFuncionariosPonto(db::Connection &ponto, const Escala &escala) {
    ds::TransactionGuard guard(ponto);
    db::BulkInsert rows(ponto, QStringLiteral("arquivo"), {"des_docto", "nom_user", "memoria", "provisorio"});
    for (int i = 1; i <= escala.colaboradores; ++i)
        rows.add({QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), nome(i).toLower(),
                  memoria(kEmpresa, i), QStringLiteral("0")});
    rows.finish();
    guard.commit();
}

// Builds one collector day for the first team only, at most 30 workers. Arrival punches come 20
// seconds apart from 06:00. At 08:00 a type-3 line names order 1. From 09:00, each worker has a
// punch and, five seconds later, a type-4 quantity line. Worker 3 gets F 10003 at 09:03:00 and 4
// 00061 at 09:03:05, since 40 + 21 % 90 = 61.
QStringList diaDoColetor(const Escala &escala, const QDate &dia) {
    const auto linha = [&dia](int segundos, char tipo, const QString &valor) {
        const QDateTime quando(dia, QTime(6, 0).addSecs(segundos));
        // Each line is a space, the 14-digit timestamp, ten spaces, the type character, then the
        // value.
        return QStringLiteral(" %1          %2%3")
            .arg(quando.toString(QStringLiteral("yyyyMMddhhmmss")), QChar::fromLatin1(tipo), valor);
    };
    QStringList linhas;
    const int ultimo = std::min(escala.colaboradores, kColaboradoresPorTurma);
    for (int w = 1; w <= ultimo; ++w)
        linhas << linha(w * 20, 'F', memoria(kEmpresa, w));  // arriving: punches
    linhas << linha(2 * 3600, '3', QStringLiteral("00001")); // order 1: the first team's harvest
    for (int w = 1; w <= ultimo; ++w) {
        linhas << linha(3 * 3600 + w * 60, 'F', memoria(kEmpresa, w));
        linhas << linha(3 * 3600 + w * 60 + 5, '4',
                        QStringLiteral("%1").arg(40 + (w * 7) % 90, 5, 10, QLatin1Char('0')));
    }
    return linhas;
}

QStringList geraUsuarios(const db::ConnectParams &conexao) {
    struct Usuario {
        const char *login, *senha, *nome;
    };
    static constexpr Usuario kUsuarios[] = {
        {"GERENTE", "CAFE2024", "GERENTE DA FAZENDA"},
        {"APONTADOR", "SAFRA24", "APONTADOR DE CAMPO"},
        {"ESCRITORIO", "FOLHA24", "ESCRITÓRIO DA FAZENDA"},
    };
    db::Connection banco;
    banco.connect(conexao);
    const utilitarios::ContaMysql contas(conexao);
    QStringList incluidos;
    for (const Usuario &u : kUsuarios) {
        const QString login = QString::fromUtf8(u.login);
        // The binary collation makes the check case-sensitive, so only a login with exactly the
        // same letters counts as already present.
        const db::Result existe = banco.query(
            QStringLiteral("SELECT COUNT(*) FROM tbusuario WHERE CONVERT(idusuario USING utf8mb4) COLLATE "
                           "utf8mb4_bin = :l"),
            {{QStringLiteral("l"), login}});
        if (existe.integer(0, 0) > 0)
            continue;
        // The account first, then the row, as the users form does.
        auto feito = contas.cria(login, QString::fromUtf8(u.senha));
        // A refused account stops the whole run before any row is written for that user.
        if (const auto *recusa = std::get_if<utilitarios::RecusaUsuario>(&feito))
            throw std::runtime_error(recusa->mensagem.toStdString());
        try {
            banco.execute(
                QStringLiteral("INSERT INTO tbusuario (idusuario, senha, nomeusuario) VALUES (:l, :s, :n)"),
                {{QStringLiteral("l"), login},
                 {QStringLiteral("s"), QString::fromUtf8(u.senha), true},
                 {QStringLiteral("n"), QString::fromUtf8(u.nome)}});
        } catch (const db::DbError &) {
            // The account created a moment earlier is undone, so no login is left without its
            // tbusuario row. The error is then passed on.
            contas.desfaz(std::get<utilitarios::ContasDoUsuario>(feito));
            throw;
        }
        incluidos << login;
    }
    // Only logins created in this call are returned. Logins that already existed are skipped.
    return incluidos;
}

} // namespace drav::demo
