/*
 * Stores a file collected from the time terminal. Each line is a fixed-position record: a date, a
 * time, a type character and a short value. Every line is read and checked before anything is
 * written, so one bad line refuses the whole file. Active workers are looked up by the button
 * codes found, and the records are sorted into productions or certificates and punches, using the
 * last order seen and the next record's type. Productions and certificates go into the main
 * database in one transaction, skipping keys already stored. The punches and certificate remarks
 * then go to the time-attendance database in a transaction of their own, while the turn of every
 * company is held.
 */
#include "collection/ColetaTerminal.h"

#include "data/VezDeGravar.h"
#include "platform/collector/CollectorDriver.h"
#include "platform/dataset/Transaction.h"
#include "platform/db/Bulk.h"
#include "platform/format/Formats.h"
#include "platform/format/Numbers.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace drav::coleta {

namespace {

// Prefixed to the button code to form the name shown for a production whose button matches no
// active worker.
const QString kNaoCadastrado = QStringLiteral("Button Não Cadastrado ==>");
const QString kObsAtestado = QStringLiteral("ATESTADO MEDICO");
// The type character sits at index 25, and the value is the up to five characters right after it
// (indexes 26-30).
constexpr int kPosicaoTipo = 25; // from 0
constexpr int kLarguraValor = 5;

// Line numbers are 1-based. The message says nothing was stored because the check runs while
// reading, before any write.
ErroColeta linhaInvalida(int linha, const QString &motivo) {
    return ErroColeta(
        QStringLiteral("Linha %1 do arquivo coletado: %2. Nada foi gravado.").arg(linha).arg(motivo));
}

// QStringView::toInt, with the usual all-digits text read at once.
int inteiroDe(QStringView texto, bool *ok) {
    // Empty text, or more than nine characters that could overflow an int, goes to toInt. For
    // example, "00042" gives 42 through the loop.
    if (texto.isEmpty() || texto.size() > 9)
        return texto.toInt(ok);
    int valor = 0;
    for (QChar c : texto) {
        // Any sign, space or other non-digit also goes to toInt, which then sets ok itself.
        if (c < u'0' || c > u'9')
            return texto.toInt(ok);
        valor = valor * 10 + (c.unicode() - u'0');
    }
    *ok = true;
    return valor;
}

// Year from indexes 1-4, month from 5-6 and day from 7-8. A non-numeric field or an impossible day
// gives an invalid QDate, which confereValor refuses.
QDate dataDaLinha(QStringView linha) {
    bool ok[3];
    const int ano = inteiroDe(linha.mid(1, 4), &ok[0]);
    const int mes = inteiroDe(linha.mid(5, 2), &ok[1]);
    const int dia = inteiroDe(linha.mid(7, 2), &ok[2]);
    if (!ok[0] || !ok[1] || !ok[2])
        return {};
    return QDate(ano, mes, dia);
}

// "hh:mm:ss" from positions 10-15.
QString horaDaLinha(QStringView linha) {
    QString hora;
    hora.reserve(8);
    // Indexes 9-14 are copied as they are, with no check that they are digits.
    hora.append(linha.mid(9, 2)).append(u':').append(linha.mid(11, 2)).append(u':').append(linha.mid(13, 2));
    return hora;
}

bool tipoConhecido(QChar tipo) {
    // Only button readings (F), orders (3) and quantities (4) are kept. Every other line is
    // reported as ignored.
    return tipo == u'F' || tipo == u'3' || tipo == u'4';
}

std::optional<double> numeroDoValor(const QString &valor) {
    const QStringView aparado = QStringView(valor).trimmed();
    bool inteiro = false;
    // Longer text skips the integer path. Empty text fails inteiroDe, so front() below is never
    // reached on an empty view.
    const int digitos = aparado.size() <= 9 ? inteiroDe(aparado, &inteiro) : 0;
    // Signed text goes to the real parser. For example, " 12,5" becomes "12.5" and gives 12.5.
    if (inteiro && aparado.front() != u'+' && aparado.front() != u'-')
        return digitos;
    QString texto = aparado.toString();
    texto.replace(u',', u'.');
    if (texto.isEmpty())
        return std::nullopt;
    const QByteArray bytes = texto.toLatin1();
    return parseSqlReal(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

// The classifier omits ok because confereValor has already refused any order that does not parse.
int ordemDoValor(const QString &valor, bool *ok = nullptr) {
    bool lido = false;
    const int ordem = inteiroDe(QStringView(valor).trimmed(), &lido);
    if (ok)
        *ok = lido;
    return ordem;
}

// Checks one record: an order must be an integer, a quantity a finite number, and every record
// needs a valid date.
void confereValor(const TRecTexto &r) {
    if (r.tipo == u'3') {
        bool ok = false;
        ordemDoValor(r.valor, &ok);
        if (!ok)
            throw linhaInvalida(r.linha, QStringLiteral("a ordem \"%1\" não é um número").arg(r.valor));
    } else if (r.tipo == u'4') {
        const std::optional<double> q = numeroDoValor(r.valor);
        if (!q || !std::isfinite(*q))
            throw linhaInvalida(r.linha, QStringLiteral("a quantidade \"%1\" não é um número").arg(r.valor));
    }
    if (!r.data.isValid())
        throw linhaInvalida(r.linha, QStringLiteral("a data não é válida"));
}

QString textoQuantidade(double q) {
    // Whole, non-negative values print as integers, so 3.0 gives "3". Others get two decimals,
    // then trailing zeros and the point are trimmed and a decimal comma is used, so 2.5 gives
    // "2.50", then "2,5".
    if (q == std::trunc(q) && !std::signbit(q) && q < 1e15)
        return QString::number(qint64(q));
    QString texto = QString::number(q, 'f', 2);
    while (texto.endsWith(u'0'))
        texto.chop(1);
    if (texto.endsWith(u'.'))
        texto.chop(1);
    return texto.replace(u'.', u',');
}

double duasCasas(double q) {
    // The stored keys are read as decimal(15,2), so rounding here lets 1.004 match a stored 1.00.
    // The rounded value is also the one written.
    return std::round(q * 100.0) / 100.0;
}

using Colaborador = ColaboradorAtivo;
using Colaboradores = ColaboradoresAtivos;

// Quotes each value through the connection, for an IN list. The order follows the set and is
// arbitrary.
QString listaLiterais(db::Connection &conn, const QSet<QString> &valores) {
    QStringList literais;
    literais.reserve(valores.size());
    for (const QString &v : valores)
        literais << conn.literal(v);
    return literais.join(u',');
}

QSet<QString> memoriasLidas(const std::vector<TRecTexto> &registros) {
    QSet<QString> memorias;
    // Each non-empty button code goes in once, so the lookup query lists no duplicates.
    for (const TRecTexto &r : registros)
        if (r.tipo == u'F' && !r.valor.isEmpty())
            memorias.insert(r.valor);
    return memorias;
}

// The entries of one collection, in file order.
struct Classificacao {
    std::vector<TRecProducao> producoes;
    std::vector<TRecPonto> pontos;
};

// Keeps state across records. A 3 sets the current order. An F followed by a 4 becomes the button
// of that quantity. A 4 makes a production with the current order and button, then clears the
// button. An F not followed by a 4 is a punch. Out-of-period records are dropped, but they still
// update this state.
class Classificador {
public:
    Classificador(const Colaboradores &colaboradores, const OpcoesColeta &opcoes)
        : colaboradores_(colaboradores), opcoes_(opcoes) {}

    Classificacao classifica(const std::vector<TRecTexto> &registros) {
        const std::size_t n = registros.size();
        for (std::size_t i = 0; i < n; ++i) {
            // The last record is its own look-ahead.
            const TRecTexto &proximo = registros[std::min(i + 1, n - 1)];
            classificaUm(registros[i], proximo);
            if (opcoes_.progresso)
                opcoes_.progresso(int(i + 1), int(n));
        }
        // Moves the result out. gravaColeta builds a fresh classifier for each collection.
        return std::move(resultado_);
    }

private:
    // With no period set, every date counts.
    bool noPeriodo(const QDate &data) const { return !opcoes_.periodo || opcoes_.periodo->contem(data); }

    void classificaUm(const TRecTexto &atual, const TRecTexto &proximo) {
        if (atual.tipo == u'3')
            ordem_ = ordemDoValor(atual.valor); // checked while reading
        else if (atual.tipo == u'F')
            leituraDeBotao(atual, proximo);
        else
            quantidade(atual);
    }

    void leituraDeBotao(const TRecTexto &atual, const TRecTexto &proximo) {
        // The button of a quantity is never stored as a punch. Its period is not checked here; the
        // quantity's own date decides.
        if (proximo.tipo == u'4')
            botao_ = atual.valor;
        else if (noPeriodo(atual.data))
            resultado_.pontos.push_back(ponto(atual));
    }

    TRecPonto ponto(const TRecTexto &atual) const {
        // A code matching no worker keeps company 0 and an empty name. The registration is still
        // the raw value.
        TRecPonto p{atual.linha, atual.valor, atual.data, atual.hora, 0, {}};
        if (const Colaborador *c = procura(atual.valor)) {
            p.empresa = c->empresa;
            p.nome = c->nome;
        }
        return p;
    }

    void quantidade(const TRecTexto &atual) {
        if (noPeriodo(atual.data))
            resultado_.producoes.push_back(producao(atual));
        // Cleared even when the quantity is dropped, so a quantity with no F before it gets an
        // empty button.
        botao_.clear();
    }

    TRecProducao producao(const TRecTexto &atual) const {
        TRecProducao p;
        p.linha = atual.linha;
        p.idempresa = opcoes_.empresa;
        p.idordem = ordem_;
        p.memoria = botao_;
        // A type 4 value that did not parse was refused in confereValor, so the optional holds a
        // value here.
        p.qtdunit = *numeroDoValor(atual.valor);
        p.data = atual.data;
        p.hora = atual.hora;
        if (const Colaborador *c = procura(botao_)) {
            p.idcolaborador = c->id;
            p.idempresacolaborador = c->empresa;
            p.nome = c->nome;
        } else {
            p.nome = kNaoCadastrado + botao_;
        }
        return p;
    }

    // An empty code is never looked up.
    const Colaborador *procura(const QString &memoria) const {
        if (memoria.isEmpty())
            return nullptr;
        // The pointer goes into the map held by reference, and it is valid only while that map
        // lives.
        const auto it = colaboradores_.constFind(memoria);
        return it == colaboradores_.constEnd() ? nullptr : &it.value();
    }

    const Colaboradores &colaboradores_;
    const OpcoesColeta &opcoes_;
    // A quantity read before any order has order 0, so it takes the certificate path when its
    // quantity is positive.
    int ordem_ = 0; // "00000" until an order is read
    QString botao_;
    Classificacao resultado_;
};

bool ehProducao(const TRecProducao &p) {
    // An explicit nature decides directly. Otherwise a positive order means production, while
    // order 0 with a positive quantity means certificate. Anything else is neither, and grava
    // skips it.
    if (p.natureza != TRecProducao::Natureza::PelaOrdem)
        return p.natureza == TRecProducao::Natureza::Producao;
    return p.idordem > 0;
}
bool ehAtestado(const TRecProducao &p) {
    if (p.natureza != TRecProducao::Natureza::PelaOrdem)
        return p.natureza == TRecProducao::Natureza::Atestado;
    return p.idordem == 0 && p.qtdunit > 0;
}

QDate diaDoAtestado(const TRecProducao &p) {
    // Without an explicit date, the quantity is read as a day and month.
    if (p.natureza == TRecProducao::Natureza::Atestado)
        return p.dataatestado;
    return dataAtestado(p.qtdunit, p.data);
}

// A certificate stored in this run: its remark follows the main commit.
struct Observacao {
    int idcolaborador = 0;
    QDate dia;
};

// The productions and certificates: planned against what is stored in the
// file's date range, written in the one transaction of the caller.
class GravacaoPrincipal {
public:
    GravacaoPrincipal(db::Connection &conn, const OpcoesGravacao &opcoes, ResultadoColeta &resultado)
        : conn_(conn), opcoes_(opcoes), resultado_(resultado) {}

    // Loads the keys already stored in the entries' date range, then sends each entry to the
    // production or certificate path. The caller must hold the transaction. The remarks returned
    // are for the time-attendance database, after this one commits.
    std::vector<Observacao> grava(const std::vector<TRecProducao> &entradas) {
        carregaGravados(entradas);
        db::BulkInsert producoes(conn_, QStringLiteral("tbproducao"),
                                 {QStringLiteral("idcolaborador"), QStringLiteral("idempresa"),
                                  QStringLiteral("idempresacolaborador"), QStringLiteral("idordem"),
                                  QStringLiteral("qtdunit"), QStringLiteral("data"), QStringLiteral("hora"),
                                  QStringLiteral("status"), QStringLiteral("idsafra")},
                                 opcoes_.linhasPorComando);
        db::BulkInsert atestados(conn_, QStringLiteral("tbatestado"),
                                 {QStringLiteral("idempresa"), QStringLiteral("idordem"),
                                  QStringLiteral("idcolaborador"), QStringLiteral("dataatestado"),
                                  QStringLiteral("hora"), QStringLiteral("data"),
                                  QStringLiteral("idempresacolaborador")},
                                 opcoes_.linhasPorComando);
        int feitos = 0;
        for (const TRecProducao &p : entradas) {
            if (ehProducao(p))
                producao(p, producoes);
            else if (ehAtestado(p))
                atestado(p, atestados);
            if (opcoes_.progresso)
                opcoes_.progresso(++feitos, int(entradas.size()));
        }
        producoes.finish();
        atestados.finish();
        return std::move(observacoes_);
    }

private:
    void carregaGravados(const std::vector<TRecProducao> &entradas) {
        QDate inicio, fim;
        // The range runs from the earliest to the latest entry date. With no entries there is no
        // query, and both key sets stay empty.
        for (const TRecProducao &p : entradas) {
            if (!inicio.isValid() || p.data < inicio)
                inicio = p.data;
            if (!fim.isValid() || p.data > fim)
                fim = p.data;
        }
        if (!inicio.isValid())
            return;
        const db::Params params{{QStringLiteral("e"), opcoes_.empresa},
                                {QStringLiteral("ini"), inicio},
                                {QStringLiteral("fim"), fim}};
        // Quantities compare at two decimals: the column is a float.
        producoesGravadas_ = db::StoredKeys::fetch(
            conn_,
            QStringLiteral("select idcolaborador, data, hora, cast(qtdunit as decimal(15,2)), idordem from "
                           "tbproducao where idempresa = :e and data between :ini and :fim"),
            params);
        // Certificates are keyed by worker, date, time and certificate day, with order 0, matching
        // the key inserted for each certificate.
        atestadosGravados_ = db::StoredKeys::fetch(
            conn_,
            QStringLiteral(
                "select idcolaborador, data, hora, dataatestado from tbatestado where idempresa = :e "
                "and idordem = 0 and data between :ini and :fim"),
            params);
    }

    void mostra(const TRecProducao &p, const QString &quantidade) {
        // Grid columns: order, worker id, name, quantity or day, date and time.
        resultado_.producao.push_back({QString::number(p.idordem), QString::number(p.idcolaborador), p.nome,
                                       quantidade, shortDateText(p.data), p.hora});
    }

    void producao(const TRecProducao &p, db::BulkInsert &linhas) {
        // The grid row comes before the checks, so unregistered and already stored entries are
        // shown too.
        if (opcoes_.linhasDaGrade)
            mostra(p, textoQuantidade(p.qtdunit));
        if (p.idcolaborador == 0) {
            ++resultado_.resumo.naoCadastrados;
            return;
        }
        const double q = duasCasas(p.qtdunit);
        if (!producoesGravadas_.insert({p.idcolaborador, p.data, p.hora, q, p.idordem})) {
            ++resultado_.resumo.jaGravados;
            return;
        }
        linhas.add({p.idcolaborador, p.idempresa, p.idempresacolaborador, p.idordem, q, p.data, p.hora,
                    QString(p.status), opcoes_.safra});
        ++resultado_.resumo.producoesGravadas;
    }

    void atestado(const TRecProducao &p, db::BulkInsert &linhas) {
        // For example, a quantity of 3213 gives day 32 of month 13, which is invalid in every
        // year. It is counted in atestadosInvalidos.
        const QDate dia = diaDoAtestado(p);
        if (opcoes_.linhasDaGrade)
            mostra(p, shortDateText(dia));
        if (p.idcolaborador == 0) {
            ++resultado_.resumo.naoCadastrados;
            return;
        }
        if (!dia.isValid()) {
            ++resultado_.resumo.atestadosInvalidos;
            return;
        }
        if (!atestadosGravados_.insert({p.idcolaborador, p.data, p.hora, dia})) {
            ++resultado_.resumo.jaGravados;
            return;
        }
        // Stored with order 0, in the column order declared for tbatestado.
        linhas.add({p.idempresa, 0, p.idcolaborador, dia, p.hora, p.data, p.idempresacolaborador});
        // Only newly stored certificates get a remark.
        observacoes_.push_back({p.idcolaborador, dia});
        ++resultado_.resumo.atestadosGravados;
    }

    db::Connection &conn_;
    const OpcoesGravacao &opcoes_;
    ResultadoColeta &resultado_;
    db::StoredKeys producoesGravadas_;
    db::StoredKeys atestadosGravados_;
    std::vector<Observacao> observacoes_;
};

// The remark goes with the iButton of the worker of that id in the current
// company; a certificate of a worker of another company gets none.
std::vector<std::pair<QString, QDate>> memoriasDasObservacoes(db::Connection &conn, int empresa,
                                                              const std::vector<Observacao> &observacoes) {
    // The ids are numbers built here, so they are joined straight into the IN list. The
    // observations keep their order, and ids with no row in the company are dropped.
    std::vector<std::pair<QString, QDate>> linhas;
    if (observacoes.empty())
        return linhas;
    QSet<QString> ids;
    for (const Observacao &o : observacoes)
        ids.insert(QString::number(o.idcolaborador));
    const db::Result r =
        conn.query(QStringLiteral("select idcolaborador, memoria from tbcolaborador where idempresa = :e and "
                                  "idcolaborador in (%1)")
                       .arg(QStringList(ids.begin(), ids.end()).join(u',')),
                   {{QStringLiteral("e"), empresa}});
    QHash<qint64, QString> memoria;
    for (int i = 0; i < r.rowCount(); ++i)
        memoria.insert(r.integer(i, 0), r.text(i, 1));
    for (const Observacao &o : observacoes)
        if (memoria.contains(o.idcolaborador))
            linhas.emplace_back(memoria.value(o.idcolaborador), o.dia);
    return linhas;
}

bool gravaProdutividade(TipoColeta tipo) {
    // Every type except Ponto stores productivity, and every type except ProdutividadeAtestado
    // stores punches.
    return tipo != TipoColeta::Ponto;
}
bool gravaPontos(TipoColeta tipo) {
    return tipo != TipoColeta::ProdutividadeAtestado;
}

std::vector<const TRecPonto *> pontosAGravar(const std::vector<TRecPonto> &pontos) {
    std::vector<const TRecPonto *> lista;
    for (const TRecPonto &p : pontos)
        if (!p.matricula.trimmed().isEmpty())
            lista.push_back(&p);
    return lista;
}

// A punch as `capt` holds it: day, "hh:mm", registration, the worker's
// company in three digits ("000" for none).
std::vector<QVariant> chavePonto(const TRecPonto &p) {
    // The time keeps "hh:mm", so punches in the same minute share a key. For example, company 7
    // becomes "007".
    return {p.data, p.hora.left(5), p.matricula,
            QStringLiteral("%1").arg(p.empresa, 3, 10, QLatin1Char('0'))};
}

// The punches `capt` does not hold yet, each once.
std::vector<const TRecPonto *> pontosNovos(db::Connection &ponto,
                                           const std::vector<const TRecPonto *> &pontos) {
    if (pontos.empty())
        return {};
    // Only stored punches between the earliest and latest dates are read. insert drops both stored
    // keys and repeats within the file.
    QDate inicio = pontos.front()->data, fim = inicio;
    for (const TRecPonto *p : pontos) {
        inicio = std::min(inicio, p->data);
        fim = std::max(fim, p->data);
    }
    db::StoredKeys gravados = db::StoredKeys::fetch(
        ponto,
        QStringLiteral("select data, hora, matricula, empresa from capt where data between :ini and :fim"),
        {{QStringLiteral("ini"), inicio}, {QStringLiteral("fim"), fim}});
    std::vector<const TRecPonto *> novos;
    for (const TRecPonto *p : pontos)
        if (gravados.insert(chavePonto(*p)))
            novos.push_back(p);
    return novos;
}

void mostraPontos(const std::vector<const TRecPonto *> &pontos, ResultadoColeta &resultado) {
    for (const TRecPonto *p : pontos)
        resultado.pontos.push_back({shortDateText(p->data), p->hora, p->matricula, p->nome});
}

} // namespace

// Only workers with demitido = 'N' are read. Rows are sorted by id, then company, so when a button
// code is shared the first row (lowest id) wins.
Colaboradores colaboradoresPorMemoria(db::Connection &conn, const QSet<QString> &memorias) {
    Colaboradores mapa;
    if (memorias.isEmpty())
        return mapa;
    const db::Result r = conn.query(
        QStringLiteral(
            "select idcolaborador, idempresa, nome, memoria from tbcolaborador where demitido = 'N' "
            "and memoria in (%1) order by idcolaborador, idempresa")
            .arg(listaLiterais(conn, memorias)));
    for (int i = 0; i < r.rowCount(); ++i) {
        const QString memoria = r.text(i, 3);
        if (!mapa.contains(memoria))
            mapa.insert(memoria, Colaborador{int(r.integer(i, 0)), int(r.integer(i, 1)), r.text(i, 2)});
    }
    return mapa;
}

void gravaBancoPonto(const OpcoesGravacao &opcoes, const Observacoes &observacoes,
                     const std::vector<const TRecPonto *> &pontos, ResultadoColeta &resultado) {
    // With nothing to write, no connection is opened.
    if (observacoes.empty() && pontos.empty())
        return;
    db::Connection ponto;
    ponto.connect(opcoes.ponto);
    // The duplicate read, the remarks and the punches share one transaction. The counters below
    // are set only after the commit, so a failure leaves them untouched.
    ds::TransactionGuard guard(ponto);
    const std::vector<const TRecPonto *> novos = pontosNovos(ponto, pontos);
    db::BulkInsert obs(ponto, QStringLiteral("captobs"),
                       {QStringLiteral("memoria"), QStringLiteral("dia"), QStringLiteral("obs")},
                       opcoes.linhasPorComando);
    // Remarks are not checked against rows already in captobs.
    for (const auto &[memoria, dia] : observacoes)
        obs.add({memoria, dia, kObsAtestado});
    obs.finish();
    db::BulkInsert capt(ponto, QStringLiteral("capt"),
                        {QStringLiteral("data"), QStringLiteral("hora"), QStringLiteral("matricula"),
                         QStringLiteral("empresa")},
                        opcoes.linhasPorComando);
    for (const TRecPonto *p : novos)
        capt.add(chavePonto(*p));
    capt.finish();
    guard.commit();
    resultado.resumo.observacoesGravadas = int(observacoes.size());
    resultado.resumo.pontosGravados = int(novos.size());
    resultado.resumo.pontosJaGravados = int(pontos.size() - novos.size());
}

QString mensagemDe(const std::exception &e) {
    // A database error's message comes first, then a collection error's message, and otherwise
    // what() read as UTF-8.
    if (const auto *d = dynamic_cast<const db::DbError *>(&e))
        return d->message();
    if (const auto *c = dynamic_cast<const ErroColeta *>(&e))
        return c->mensagem();
    return QString::fromUtf8(e.what());
}

Observacoes gravaEntradas(db::Connection &principal, const std::vector<TRecProducao> &entradas,
                          const OpcoesGravacao &opcoes, ResultadoColeta &resultado) {
    // Takes the company's turn inside the caller's transaction, before the stored keys are read,
    // so two collections of one company do not plan against the same rows.
    if (opcoes.serializa)
        ds::serialize(principal, data::vezDaEmpresa(opcoes.empresa));
    const std::vector<Observacao> novas = GravacaoPrincipal(principal, opcoes, resultado).grava(entradas);
    return memoriasDasObservacoes(principal, opcoes.empresa, novas);
}

// Unknown or too-short lines are only recorded by their 1-based number. The first known record
// that fails its check throws, so nothing is returned.
Leitura separaLinhas(const QStringList &linhas) {
    Leitura leitura;
    leitura.registros.reserve(std::size_t(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        const QString &linha = linhas[i];
        // A line of 25 characters or fewer has no type, and the null QChar is not a known type.
        const QChar tipo = linha.size() > kPosicaoTipo ? linha[kPosicaoTipo] : QChar();
        if (!tipoConhecido(tipo)) {
            leitura.ignoradas.push_back(i + 1);
            continue;
        }
        TRecTexto r{i + 1, dataDaLinha(linha), horaDaLinha(linha), tipo,
                    linha.mid(kPosicaoTipo + 1, kLarguraValor)};
        confereValor(r);
        leitura.registros.push_back(std::move(r));
    }
    return leitura;
}

QStringList linhasDoArquivo(const QString &caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ErroColeta(QStringLiteral("Não foi possível ler o arquivo coletado %1: %2")
                             .arg(QDir::toNativeSeparators(caminho), arquivo.errorString()));
    // Read as Latin-1 and split on line feeds. A carriage return left at the end of a line is
    // removed below, so CRLF files read the same.
    QStringList linhas = QString::fromLatin1(arquivo.readAll()).split(u'\n');
    // Only one trailing empty entry is removed. Blank lines elsewhere stay, and they are ignored
    // later as having no type.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast(); // the end of the last line
    for (QString &linha : linhas)
        if (linha.endsWith(u'\r'))
            linha.chop(1);
    return linhas;
}

QDate dataAtestado(double qtdunit, const QDate &dataLancamento) {
    // The rounded quantity is padded to four digits as ddmm. For example, 503 gives "0503", which
    // is day 5 of month 3. A value of five or more digits shifts the fields and is usually
    // invalid.
    const QString ddmm = QStringLiteral("%1").arg(qint64(std::llround(qtdunit)), 4, 10, QLatin1Char('0'));
    const int dia = ddmm.left(2).toInt();
    const int mes = ddmm.mid(2, 2).toInt();
    QDate melhor;
    // Tries the year before, the same year and the year after the entry date, and keeps the valid
    // date nearest to it. On a tie the earlier year stays, because the comparison is strict.
    for (int ano = dataLancamento.year() - 1; ano <= dataLancamento.year() + 1; ++ano) {
        const QDate candidata(ano, mes, dia);
        if (candidata.isValid() && (!melhor.isValid() || std::abs(candidata.daysTo(dataLancamento)) <
                                                             std::abs(melhor.daysTo(dataLancamento))))
            melhor = candidata;
    }
    return melhor;
}

ResultadoColeta gravaColeta(db::Connection &principal, const QStringList &linhas,
                            const OpcoesColeta &opcoes) {
    ResultadoColeta resultado;
    Observacoes observacoes;
    Classificacao entradas;
    // Phase one covers reading, the worker lookup, classification and the main transaction. Any
    // failure here clears the grid, records the message and stops before the time-attendance
    // database is touched.
    try {
        const Leitura leitura = separaLinhas(linhas);
        resultado.resumo.linhasIgnoradas = leitura.ignoradas;
        const Colaboradores colaboradores =
            colaboradoresPorMemoria(principal, memoriasLidas(leitura.registros));
        entradas = Classificador(colaboradores, opcoes).classifica(leitura.registros);
        if (gravaProdutividade(opcoes.tipo)) {
            ds::TransactionGuard guard(principal);
            observacoes = gravaEntradas(principal, entradas.producoes, opcoes, resultado);
            guard.commit();
        }
        // Also set when the type skips productivity, meaning phase one finished.
        resultado.resumo.principalGravado = true;
    } catch (const std::exception &e) {
        resultado.producao.clear();
        resultado.resumo.erro = mensagemDe(e);
        return resultado;
    }
    const std::vector<const TRecPonto *> pontos =
        gravaPontos(opcoes.tipo) ? pontosAGravar(entradas.pontos) : std::vector<const TRecPonto *>{};
    // A failure here keeps the committed main result and its grid, and only the error is added.
    try {
        // The punches have no transaction of the main database, but two
        // collections must not read `capt` side by side. It holds the
        // punches of workers of every company, so the turn of all companies
        // is held (in a transaction that writes nothing) until they are
        // committed.
        std::optional<ds::TransactionGuard> vez;
        if (opcoes.serializa && !pontos.empty()) {
            vez.emplace(principal);
            ds::serialize(principal, data::vezDeTodasAsEmpresas());
        }
        gravaBancoPonto(opcoes, observacoes, pontos, resultado);
        // Lists every candidate punch, already stored or not, and only after the write has
        // succeeded.
        mostraPontos(pontos, resultado);
    } catch (const std::exception &e) {
        resultado.resumo.erro = mensagemDe(e);
    }
    return resultado;
}

QString mensagemSucesso(const Resumo &resumo) {
    QString texto = QStringLiteral("Coleta Realizada com Sucesso !!!");
    if (resumo.linhasIgnoradas.empty())
        return texto;
    QStringList numeros;
    for (int n : resumo.linhasIgnoradas)
        numeros << QString::number(n);
    return texto + QStringLiteral("\r%1 linha(s) vazia(s) ou de tipo desconhecido ignorada(s): %2.")
                       .arg(resumo.linhasIgnoradas.size())
                       .arg(numeros.join(QStringLiteral(", ")));
}

bool copiaParaBackup(const QString &arquivo, const QString &pastaPrograma, const QDateTime &quando) {
    QDir pasta(pastaPrograma);
    // The Backup folder is created in the program folder when it is missing.
    if (!pasta.exists(QStringLiteral("Backup")) && !pasta.mkdir(QStringLiteral("Backup")))
        return false;
    const QString destino =
        pasta.filePath(QStringLiteral("Backup/COLETA ") + quando.toString(QStringLiteral("yyyyMMdd hhmm")));
    // Names only go down to the minute, so a second copy in the same minute returns false rather
    // than overwriting.
    if (QFile::exists(destino))
        return false;
    return QFile::copy(arquivo, destino);
}

QString mensagemStatus(qint32 status) {
    namespace st = collector::status;
    if (status == st::NoAnswer)
        return QStringLiteral("O Mini-Dravolta não está respondendo. Verifique a Conexão Física");
    if (status == st::PortUnavailable)
        return QStringLiteral("Não foi possível abrir a porta de comunicação. Veja se o relógio está "
                              "conectado na porta serial selecionada");
    if (status == kFalhaLocal)
        return QStringLiteral("Não foi possível gravar neste computador o arquivo com os dados do Mini-Dravolta. "
                              "Nada foi coletado.");
    // Other statuses get an empty message.
    return {};
}

db::ConnectParams conexaoPonto(const QString &host, const QString &usuario, const QString &senha,
                               const QString &porta) {
    db::ConnectParams p;
    p.host = host;
    p.user = usuario;
    p.password = senha;
    // Text that is not a number gives port 0. The database name is fixed.
    p.port = porta.trimmed().toInt();
    p.database = QStringLiteral("dravoltaport");
    return p;
}

} // namespace drav::coleta
