/*
 * Imports two fixed-column text files into the main database: productivity lines become
 * productions, and certificate lines become certificates. Each import first gathers the iButton
 * codes of all non-empty lines and looks the active workers up in one query. It then plans entries
 * line by line, filling resultado.memo and the counters, and hands them to coleta::gravaEntradas
 * in one transaction. After the commit, the certificates' remarks go to the time-attendance
 * database. The productivity file stores nothing when any line is unreadable or names an order the
 * company lacks, while the certificate file skips bad lines and stores the rest.
 */
#include "collection/ImportaColeta.h"

#include "platform/dataset/Transaction.h"

#include <QSet>

#include <algorithm>
#include <limits>

namespace drav::importa {

namespace {

using coleta::TRecProducao;

// The database name conexaoDravolta puts into a copy of the main connection's parameters.
const QString kDravolta = QStringLiteral("dravolta");

// Only digits, all of them: "2024", not " 024" nor "+024".
std::optional<int> digitos(QStringView texto) {
    if (texto.isEmpty())
        return std::nullopt;
    int valor = 0;
    for (QChar c : texto) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        valor = valor * 10 + (c.unicode() - u'0');
    }
    return valor;
}

// A date from the digits of year, month and day; invalid when they are no date.
QDate dataDe(QStringView ano, QStringView mes, QStringView dia) {
    const std::optional<int> a = digitos(ano), m = digitos(mes), d = digitos(dia);
    if (!a || !m || !d)
        return {};
    return QDate(*a, *m, *d);
}

// A whole number, spaces around allowed, as QStringView::toInt reads it;
// the usual zero-padded field is read digit by digit.
std::optional<int> inteiro(QStringView campo) {
    const QStringView texto = campo.trimmed();
    // Eighteen digits stay below the qint64 limit (about 9.2e18), so the loop cannot overflow; a
    // value above INT_MAX is refused rather than wrapped.
    if (!texto.isEmpty() && texto.size() <= 18 &&
        std::all_of(texto.begin(), texto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        qint64 valor = 0;
        for (QChar c : texto)
            valor = valor * 10 + (c.unicode() - u'0');
        return valor <= std::numeric_limits<int>::max() ? std::optional<int>(int(valor)) : std::nullopt;
    }
    // Anything else, such as "-12" or a field with more than eighteen characters, is left to
    // QStringView::toInt, which must consume the whole text.
    bool ok = false;
    const int valor = texto.toInt(&ok);
    return ok ? std::optional<int>(valor) : std::nullopt;
}

QString naoCadastrado(const QString &memoria) {
    return QStringLiteral("Button : %1 não cadastrado").arg(memoria);
}

bool vazia(const QString &linha) {
    return linha.trimmed().isEmpty();
}

QString mensagemDaLinha(int linha, const QString &motivo) {
    return QStringLiteral("Linha %1 do arquivo: %2. Nada foi gravado.").arg(linha).arg(motivo);
}

const coleta::ColaboradorAtivo *procura(const coleta::ColaboradoresAtivos &colaboradores,
                                        const QString &memoria) {
    if (memoria.isEmpty())
        return nullptr; // an empty code is never looked up
    const auto it = colaboradores.constFind(memoria);
    return it == colaboradores.constEnd() ? nullptr : &it.value();
}

// Progress is optional; without a callback the planners run silently.
void avanca(const OpcoesImportacao &opcoes, int feitos, int total) {
    if (opcoes.progresso)
        opcoes.progresso(feitos, total);
}

// A line a parser refused, for the all-or-nothing productivity file.
struct LinhaRecusada {
    int linha;
    QString motivo;
};

// Fields shared by productions and certificates: idempresa is the importing company, while
// idempresacolaborador is the company the worker was found under.
TRecProducao entrada(const coleta::ColaboradorAtivo &c, int linha, int empresa) {
    TRecProducao p;
    p.linha = linha;
    p.idempresa = empresa;
    p.idcolaborador = c.id;
    p.idempresacolaborador = c.empresa;
    p.nome = c.nome;
    return p;
}

TRecProducao producao(const LinhaProdutividade &l, const coleta::ColaboradorAtivo &c, int linha,
                      int empresa) {
    TRecProducao p = entrada(c, linha, empresa);
    p.natureza = TRecProducao::Natureza::Producao;
    p.memoria = l.memoria;
    p.idordem = l.idordem;
    p.qtdunit = l.qtdunit;
    p.data = l.data;
    p.hora = l.hora;
    return p;
}

TRecProducao atestado(const LinhaAtestado &l, const coleta::ColaboradorAtivo &c, int linha, int empresa) {
    TRecProducao p = entrada(c, linha, empresa);
    p.natureza = TRecProducao::Natureza::Atestado;
    p.memoria = l.memoria;
    p.dataatestado = l.dataatestado;
    p.data = l.data;
    p.hora = l.hora;
    return p;
}

// The first entry whose order the company does not have.
std::optional<LinhaRecusada> ordemInexistente(db::Connection &conn, int empresa,
                                              const std::vector<TRecProducao> &entradas) {
    QSet<int> numeros;
    for (const TRecProducao &p : entradas)
        numeros.insert(p.idordem);
    // No entries means nothing to check and no query.
    if (numeros.isEmpty())
        return std::nullopt;
    QStringList lista;
    for (int n : numeros)
        lista << QString::number(n);
    const db::Result r =
        conn.query(QStringLiteral("select idordem from tbordem where idempresa = :e and idordem in (%1)")
                       .arg(lista.join(u',')),
                   {{QStringLiteral("e"), empresa}});
    QSet<qint64> existentes;
    for (int i = 0; i < r.rowCount(); ++i)
        existentes.insert(r.integer(i, 0));
    for (const TRecProducao &p : entradas)
        if (!existentes.contains(p.idordem))
            return LinhaRecusada{p.linha, QStringLiteral("a ordem de serviço %1 não existe").arg(p.idordem)};
    return std::nullopt;
}

// Writes the entries in one transaction; the remarks follow its commit.
void grava(db::Connection &principal, const std::vector<TRecProducao> &entradas,
           const OpcoesImportacao &opcoes, ResultadoImportacao &resultado) {
    coleta::ResultadoColeta gravacao;
    coleta::Observacoes observacoes;
    coleta::OpcoesGravacao semGrade = opcoes;
    semGrade.linhasDaGrade = false;
    {
        // If gravaEntradas throws, commit is never reached and the exception leaves grava before
        // principalGravado is set; the caller's catch then reports it through falha.
        ds::TransactionGuard guard(principal);
        observacoes = coleta::gravaEntradas(principal, entradas, semGrade, gravacao);
        guard.commit();
    }
    ResumoImportacao &resumo = resultado.resumo;
    resumo.principalGravado = true;
    resumo.gravadas = gravacao.resumo.producoesGravadas + gravacao.resumo.atestadosGravados;
    resumo.jaGravadas = gravacao.resumo.jaGravados;
    // The remarks are written after the commit, so their failure cannot undo the stored lines:
    // principalGravado stays true and erro says how many were stored.
    try {
        coleta::gravaBancoPonto(opcoes, observacoes, {}, gravacao);
        resumo.observacoes = gravacao.resumo.observacoesGravadas;
    } catch (const std::exception &e) {
        resumo.erro =
            QStringLiteral("%1 linha(s) gravada(s), mas as observações dos atestados não foram gravadas "
                           "no banco do ponto: %2")
                .arg(resumo.gravadas)
                .arg(coleta::mensagemDe(e));
    }
}

// The set removes duplicates so each code is asked once. The empty code is dropped because procura
// never looks it up.
QSet<QString> memorias(const QStringList &linhas, QString (*memoriaDe)(QStringView)) {
    QSet<QString> codigos;
    for (const QString &linha : linhas)
        if (!vazia(linha))
            codigos.insert(memoriaDe(linha));
    codigos.remove(QString());
    return codigos;
}

// Five characters from column 24 (0-based), trimmed; a line shorter than that yields an empty
// code.
QString memoriaDaProdutividade(QStringView linha) {
    return linha.mid(24, 5).trimmed().toString();
}

struct PlanoProdutividade {
    std::vector<TRecProducao> entradas;
    std::optional<LinhaRecusada> recusada;
};

// Stops at the first unreadable line and returns it as refused, since this file is all-or-nothing.
// An unknown code is only counted and noted in memo with an empty line after it, and its line is
// not stored.
PlanoProdutividade planejaProdutividade(const QStringList &linhas,
                                        const coleta::ColaboradoresAtivos &colaboradores,
                                        const OpcoesImportacao &opcoes, ResultadoImportacao &resultado) {
    PlanoProdutividade plano;
    for (int i = 0; i < linhas.size(); ++i) {
        // Progress counts every line, empty ones included, against the file's line count.
        avanca(opcoes, i + 1, int(linhas.size()));
        if (vazia(linhas[i]))
            continue;
        ++resultado.resumo.lidas;
        const Lida<LinhaProdutividade> lida = leLinhaProdutividade(linhas[i]);
        if (!lida.valor) {
            plano.recusada = LinhaRecusada{i + 1, lida.motivo};
            return plano;
        }
        const coleta::ColaboradorAtivo *c = procura(colaboradores, lida.valor->memoria);
        if (!c) {
            ++resultado.resumo.naoCadastrados;
            resultado.memo << naoCadastrado(lida.valor->memoria) << QString();
            continue;
        }
        // Line numbers start at 1, matching the refusal and invalid-line messages.
        plano.entradas.push_back(producao(*lida.valor, *c, i + 1, opcoes.empresa));
        resultado.memo << c->nome;
    }
    return plano;
}

// The code is looked up before the line is parsed, so a malformed line with an unknown code is
// counted as not registered, not as invalid. Invalid lines are listed by number and skipped while
// the rest go on.
std::vector<TRecProducao> planejaAtestados(const QStringList &linhas,
                                           const coleta::ColaboradoresAtivos &colaboradores,
                                           const OpcoesImportacao &opcoes, ResultadoImportacao &resultado) {
    std::vector<TRecProducao> entradas;
    for (int i = 0; i < linhas.size(); ++i) {
        avanca(opcoes, i + 1, int(linhas.size()));
        if (vazia(linhas[i]))
            continue;
        ++resultado.resumo.lidas;
        const QString memoria = memoriaDoAtestado(linhas[i]);
        const coleta::ColaboradorAtivo *c = procura(colaboradores, memoria);
        if (!c) {
            ++resultado.resumo.naoCadastrados;
            resultado.memo << naoCadastrado(memoria);
            continue;
        }
        const Lida<LinhaAtestado> lida = leLinhaAtestado(linhas[i]);
        if (!lida.valor) {
            resultado.resumo.invalidas.push_back(i + 1);
            resultado.memo << QStringLiteral("Linha inválida : ") + linhas[i];
            continue;
        }
        entradas.push_back(atestado(*lida.valor, *c, i + 1, opcoes.empresa));
        resultado.memo << c->nome;
    }
    return entradas;
}

// Clears the memo and the stored counts but keeps lidas, naoCadastrados and invalidas, so the
// final message still tells what was read.
void falha(ResultadoImportacao &resultado, const QString &mensagem) {
    resultado.memo.clear();
    resultado.resumo.gravadas = 0;
    resultado.resumo.jaGravadas = 0;
    resultado.resumo.principalGravado = false;
    resultado.resumo.erro = mensagem;
}

} // namespace

// Columns (0-based): date yyyymmdd at 1–8, time at 9–16 taken as it stands, code at 24–28, order
// at 30–40, quantity at 42–52. The quantity must be whole and is kept as a double. Example:
// "20240230" in the date columns refuses the line.
Lida<LinhaProdutividade> leLinhaProdutividade(QStringView linha) {
    LinhaProdutividade l;
    l.data = dataDe(linha.mid(1, 4), linha.mid(5, 2), linha.mid(7, 2));
    if (!l.data.isValid())
        return {std::nullopt, QStringLiteral("a data \"%1\" não é válida").arg(linha.mid(1, 8))};
    l.hora = linha.mid(9, 8).toString();
    l.memoria = memoriaDaProdutividade(linha);
    const std::optional<int> ordem = inteiro(linha.mid(30, 11));
    if (!ordem)
        return {std::nullopt,
                QStringLiteral("a ordem \"%1\" não é um número inteiro").arg(linha.mid(30, 11))};
    const std::optional<int> quantidade = inteiro(linha.mid(42, 11));
    if (!quantidade)
        return {std::nullopt,
                QStringLiteral("a quantidade \"%1\" não é um número inteiro").arg(linha.mid(42, 11))};
    l.idordem = *ordem;
    l.qtdunit = *quantidade;
    return {l, {}};
}

QString memoriaDoAtestado(QStringView linha) {
    return linha.mid(27, 5).trimmed().toString();
}

// The entry time is hhmm at 9–12, checked against 23:59 and stored as "hh:mm" without seconds. The
// certificate date is ddmmyyyy at 19–26, so "15032024" gives 15 March 2024.
Lida<LinhaAtestado> leLinhaAtestado(QStringView linha) {
    LinhaAtestado l;
    l.data = dataDe(linha.mid(1, 4), linha.mid(5, 2), linha.mid(7, 2));
    if (!l.data.isValid())
        return {std::nullopt, QStringLiteral("a data de lançamento não é válida")};
    const std::optional<int> hora = digitos(linha.mid(9, 2)), minuto = digitos(linha.mid(11, 2));
    if (!hora || !minuto || *hora > 23 || *minuto > 59)
        return {std::nullopt, QStringLiteral("a hora não é válida")};
    l.hora = linha.mid(9, 2).toString() + u':' + linha.mid(11, 2).toString();
    l.dataatestado = dataDe(linha.mid(23, 4), linha.mid(21, 2), linha.mid(19, 2));
    if (!l.dataatestado.isValid())
        return {std::nullopt, QStringLiteral("a data do atestado não é válida")};
    l.memoria = memoriaDoAtestado(linha);
    return {l, {}};
}

// The order check runs only after every line parsed, so an unreadable line is reported first. A
// refused line number is added to invalidas before falha, so the final message can list it.
ResultadoImportacao importaProdutividade(db::Connection &principal, const QStringList &linhas,
                                         const OpcoesImportacao &opcoes) {
    ResultadoImportacao resultado;
    try {
        const coleta::ColaboradoresAtivos colaboradores =
            coleta::colaboradoresPorMemoria(principal, memorias(linhas, memoriaDaProdutividade));
        PlanoProdutividade plano = planejaProdutividade(linhas, colaboradores, opcoes, resultado);
        if (!plano.recusada)
            plano.recusada = ordemInexistente(principal, opcoes.empresa, plano.entradas);
        if (plano.recusada) {
            resultado.resumo.invalidas.push_back(plano.recusada->linha);
            falha(resultado, mensagemDaLinha(plano.recusada->linha, plano.recusada->motivo));
            return resultado;
        }
        grava(principal, plano.entradas, opcoes, resultado);
    } catch (const std::exception &e) {
        falha(resultado, coleta::mensagemDe(e));
    }
    return resultado;
}

ResultadoImportacao importaAtestados(db::Connection &principal, const QStringList &linhas,
                                     const OpcoesImportacao &opcoes) {
    ResultadoImportacao resultado;
    try {
        // The time-attendance connection is opened and closed before any line is planned, so a
        // connection failure that throws ends the import through falha with nothing stored.
        db::Connection ponto;
        ponto.connect(opcoes.ponto); // unreachable: nothing is read
        ponto.disconnect();
        const coleta::ColaboradoresAtivos colaboradores =
            coleta::colaboradoresPorMemoria(principal, memorias(linhas, memoriaDoAtestado));
        const std::vector<TRecProducao> entradas = planejaAtestados(linhas, colaboradores, opcoes, resultado);
        grava(principal, entradas, opcoes, resultado);
    } catch (const std::exception &e) {
        falha(resultado, coleta::mensagemDe(e));
    }
    return resultado;
}

QString mensagemConclusao(const ResumoImportacao &resumo) {
    QString texto =
        QStringLiteral("Processo concluído!\r%1 linha(s) lida(s), %2 gravada(s), %3 já gravada(s), "
                       "%4 button(s) não cadastrado(s)")
            .arg(resumo.lidas)
            .arg(resumo.gravadas)
            .arg(resumo.jaGravadas)
            .arg(resumo.naoCadastrados);
    if (resumo.invalidas.empty())
        return texto + u'.';
    QStringList numeros;
    for (int n : resumo.invalidas)
        numeros << QString::number(n);
    return texto + QStringLiteral(", %1 linha(s) inválida(s): %2.")
                       .arg(resumo.invalidas.size())
                       .arg(numeros.join(QStringLiteral(", ")));
}

// Same host, user and port as the main connection; only the database name changes.
db::ConnectParams conexaoDravolta(const db::ConnectParams &principal) {
    db::ConnectParams p = principal;
    p.database = kDravolta;
    return p;
}

} // namespace drav::importa
