// The shared datasets of the data module: statements, fields, write
// statements and the values every new row starts with.
//
// Statements name tables in lower case, as the schema creates them, so they
// also run on servers that compare table names by case.

#include "data/ManipuladoresErro.h"
#include "data/RotinasComuns.h"
#include "platform/dataset/DatasetError.h"
#include "platform/dialogs/Dialogs.h"
#include "data/TdmDados.h"

#include <QDate>
#include <QTime>

using drav::ds::Dataset;
using drav::ds::FieldDef;
using drav::ds::UpdateSql;
using Nulls = drav::ds::UpdateSql::Nulls;

namespace {

// A field declaration, written the way the registers list them.
struct Campo {
    // The field definition the chained calls fill in; campos copies it into the dataset.
    FieldDef def;
    // Each setter returns the same Campo, so a declaration chains its options in one expression.
    explicit Campo(const char *nome) { def.name = QString::fromUtf8(nome); }
    Campo &rotulo(const char *texto) {
        def.displayLabel = QString::fromUtf8(texto);
        return *this;
    }
    Campo &obrigatorio() {
        def.required = true;
        return *this;
    }
    Campo &formato(const char *mascara) {
        def.displayFormat = QString::fromUtf8(mascara);
        return *this;
    }
    Campo &formatoEdicao(const char *mascara) {
        def.editFormat = QString::fromUtf8(mascara);
        return *this;
    }
    Campo &mascara(const char *mascara) {
        def.editMask = QString::fromUtf8(mascara);
        return *this;
    }
    Campo &moeda() {
        def.currency = true;
        return *this;
    }
    // The validator is moved into the definition and runs when the field is validated; TbCliente's
    // cep uses TbClientecepValidate.
    Campo &valida(drav::ds::FieldValidator validador) {
        def.validate = std::move(validador);
        return *this;
    }
    // A joined or looked-up column: shown, never written.
    Campo &naoGravado() {
        def.written = false;
        return *this;
    }
};

// The fields are defined in the order of the list, with one defineFields call per dataset.
void campos(Dataset &ds, std::initializer_list<Campo> lista) {
    std::vector<FieldDef> defs;
    defs.reserve(lista.size());
    for (const Campo &c : lista)
        defs.push_back(c.def);
    ds.defineFields(std::move(defs));
}

// Splits a comma list and skips empty parts, so "a,b," gives a and b.
QStringList colunas(const char *lista) {
    return QString::fromLatin1(lista).split(u',', Qt::SkipEmptyParts);
}

// The statement is stored in the caller's UpdateSql and the dataset gets only its address, so that
// object must live as long as the dataset uses it. The data module's Update... members serve as
// that object.
void grava(Dataset &ds, UpdateSql &update, const char *tabela, const char *cols, const char *chaves,
           Nulls nulos = Nulls::Differ) {
    update = UpdateSql::forColumns(QString::fromLatin1(tabela), colunas(cols), colunas(chaves), nulos);
    ds.setUpdateSql(&update);
}

// The client's postal code must belong to the state of its city.
void TbClientecepValidate(drav::ds::Field &cep) {
    // A blank code is accepted without checks. A missing state only warns and keeps the value. A
    // code ValidaCEP rejects for the state is cleared, then DatasetError "Cep inválido" stops the
    // edit.
    const QString codigo = cep.asString();
    if (codigo.trimmed().isEmpty())
        return;
    const QString uf = cep.dataset().fieldByName(QStringLiteral("idestado")).asString();
    if (uf.isEmpty()) {
        drav::dlg::message(QStringLiteral("Aviso"), QStringLiteral("Campo Estado não possui Valor, Verifique !!!"),
                           drav::dlg::Icon::Warning, drav::dlg::Ok);
        return;
    }
    if (!ValidaCEP(codigo, uf)) {
        cep.clear();
        throw drav::ds::DatasetError(QStringLiteral("Cep inválido"));
    }
}

// A field of another dataset's current row; null while that one is closed.
QVariant valorDe(const Dataset &outro, const char *campo) {
    // A closed dataset and a missing field both give a null value, so a detail's new row then
    // starts with that key empty.
    const drav::ds::Field *f = outro.isActive() ? outro.findField(QString::fromLatin1(campo)) : nullptr;
    return f ? f->value() : QVariant();
}

// The current time as text in the given format, e.g. "hh:mm:ss" gives "14:05:09".
QString horaAtual(const char *formato) { return QTime::currentTime().toString(QString::fromLatin1(formato)); }

} // namespace

// The error handlers are connected last, after every dataset has been configured.
void TdmDados::configuraDatasets() {
    configuraCadastros();
    configuraProducao();
    configuraAbastecimento();
    configuraFinanceiro();
    configuraEstoque();
    ligaManipuladores();
}

// The eight datasets listed keep no post, delete or reopen handlers; every other dataset in
// datasets() gets all three.
void TdmDados::ligaManipuladores() {
    // These raise their errors to their callers unchanged.
    const std::vector<Dataset *> semManipulador = {&TbUsuario,   &qySQL,       &TbManutProducao, &qyMaxidOrdem,
                                                   &TbVerSafra,  &QyProdSafra, &TbVerParametro,  &TbAtestado};
    for (Dataset *ds : datasets()) {
        if (std::find(semManipulador.begin(), semManipulador.end(), ds) != semManipulador.end())
            continue;
        ds->setOnPostError(QyOnPostError);
        ds->setOnDeleteError(QyOnDeleteError);
        ds->setOnReopenError(QyOnReopenError);
    }
}

void TdmDados::configuraCadastros() {
    // The lambda reads EmpresaAtual when a row is created, not when it is configured, so a later
    // change of company applies to new rows.
    auto empresaAtual = [this](Dataset &ds) { ds.fieldByName(QStringLiteral("idempresa")).setAsInteger(EmpresaAtual); };

    // No update statement is set for TbUsuario in this function.
    TbUsuario.setSql(QStringLiteral("select * from tbusuario where idusuario =:Pidusuario;"));
    campos(TbUsuario, {Campo("idusuario").rotulo("Usuário").obrigatorio(), Campo("senha").rotulo("Senha"),
                       Campo("nomeusuario").rotulo("Nome do Usuário")});

    TbEmpresa.setSql(QStringLiteral(
        "Select e.*, c.nomecidade, c.idestado, c.idpais from tbempresa e inner join tbcidade c on c.idcidade = "
        "e.idcidade where e.idempresa = :pidempresa;"));
    // Only the company's own four columns are written; the city name, state and country come from
    // the join.
    grava(TbEmpresa, UpdateEmpresa, "tbempresa", "idempresa,nome,endereco,idcidade", "idempresa");
    campos(TbEmpresa, {Campo("idempresa").rotulo("Código").formato("0000000000"),
                       Campo("nome").rotulo("Nome da Empresa"), Campo("endereco").rotulo("Endereço"),
                       Campo("idcidade"), Campo("nomecidade").naoGravado(), Campo("idestado").naoGravado(),
                       Campo("idpais").naoGravado()});

    // TbGleba gets no update statement here, only its statement, defaults and fields.
    TbGleba.setSql(QStringLiteral("select * from tbgleba where idgleba = :Pidgleba and idempresa =:Pidempresa;"));
    TbGleba.setOnNewRecord(empresaAtual);
    campos(TbGleba, {Campo("idgleba").rotulo("Gleba").formato("000000"),
                     Campo("nomegleba").rotulo("Nome da Gleba").obrigatorio(), Campo("idempresa").obrigatorio(),
                     Campo("qtdplantas").obrigatorio(), Campo("dataplantio").obrigatorio().mascara("!99/99/0000;1;_"),
                     Campo("idvariedade").obrigatorio(), Campo("qtdhectare").obrigatorio()});

    TbTurma.setSql(QStringLiteral("select * from tbturma where idturma = :Pidturma and idempresa = :Pidempresa;"));
    // The key is the team number together with the company, as in the statement's filter.
    grava(TbTurma, UpdateTurma, "tbturma", "idturma,nome,idempresa,responsavel", "idturma,idempresa");
    TbTurma.setOnNewRecord(empresaAtual);
    campos(TbTurma, {Campo("idturma").rotulo("Código"), Campo("nome").rotulo("Nome da Turma").obrigatorio(),
                     Campo("responsavel").rotulo("Responsável").obrigatorio(), Campo("idempresa").obrigatorio()});

    // The team name comes from the team with the same number in the same company.
    TbColaborador.setSql(QStringLiteral(
        "select c.*, t.nome as turma from tbcolaborador c inner join tbturma t on t.idturma = c.idturma and "
        "t.idempresa = c.idempresa where c.idcolaborador = :Pidcolaborador and c.idempresa = :Pidempresa;"));
    grava(TbColaborador, UpdateColaborador, "tbcolaborador",
          "idcolaborador,nome,idempresa,idturma,memoria,suporte,demitido", "idcolaborador,idempresa");
    // A new worker starts in the current company and not dismissed ("N").
    TbColaborador.setOnNewRecord([empresaAtual](Dataset &ds) {
        empresaAtual(ds);
        ds.fieldByName(QStringLiteral("demitido")).setAsString(QStringLiteral("N"));
    });
    campos(TbColaborador,
           {Campo("idcolaborador").rotulo("Código").obrigatorio(),
            Campo("nome").rotulo("Nome do Colaborador").obrigatorio(), Campo("idempresa").obrigatorio(),
            Campo("idturma").rotulo("Turma").obrigatorio(), Campo("memoria").obrigatorio(),
            Campo("demitido").rotulo("Demitido").obrigatorio(), Campo("suporte"), Campo("turma").naoGravado()});

    TbGrupo.setSql(QStringLiteral("Select * from tbgrupoopera where idgrupo = :Pidgrupo and idempresa = :Pidempresa;"));
    TbGrupo.setOnNewRecord(empresaAtual);
    campos(TbGrupo, {Campo("idgrupo").obrigatorio(), Campo("nomegrupo").rotulo("Nome do Grupo").obrigatorio(),
                     Campo("idempresa").obrigatorio()});

    TbOperacao.setSql(QStringLiteral(
        "Select a.*, b.nomegrupo from tboperacao a inner join tbgrupoopera b on b.idgrupo = a.idgrupo where "
        "idoperacao = :Pidoperacao and b.idempresa = a.idempresa and a.idempresa = :Pidempresa"));
    // The key is operation plus company, matching the join that also requires the group to be in
    // the same company.
    grava(TbOperacao, UpdateOperacao, "tboperacao", "idoperacao,nomeoperacao,idempresa,idgrupo",
          "idoperacao,idempresa");
    TbOperacao.setOnNewRecord(empresaAtual);
    campos(TbOperacao, {Campo("idoperacao").obrigatorio(), Campo("nomeoperacao").rotulo("Nome da Operação"),
                        Campo("idempresa").obrigatorio(), Campo("idgrupo").rotulo("Grupo").obrigatorio(),
                        Campo("nomegrupo").naoGravado()});

    TbVariedade.setSql(QStringLiteral(
        "select * from tbvariedade where idvariedade = :pidvariedade and idempresa = :pidempresa"));
    // TbVariedade is written with Nulls::Match, unlike the Nulls::Differ default used by most
    // registers.
    grava(TbVariedade, UpdateVariedade, "tbvariedade", "idvariedade,descricao,idempresa", "idvariedade,idempresa",
          Nulls::Match);
    TbVariedade.setOnNewRecord(empresaAtual);
    campos(TbVariedade, {Campo("idvariedade"), Campo("descricao").obrigatorio(), Campo("idempresa").obrigatorio()});

    TbEventos.setSql(QStringLiteral("Select * from tbeventos where idevento = :Pidevento and idempresa = :Pidempresa;"));
    TbEventos.setOnNewRecord(empresaAtual);
    campos(TbEventos, {Campo("idevento").rotulo("Evento").obrigatorio().formato("0"),
                       Campo("descricao").rotulo("Descrição").obrigatorio(),
                       Campo("idempresa").rotulo("Empresa").obrigatorio().formato("0")});

    // A harvest is keyed by its number and company.
    TbSafra.setSql(QStringLiteral("Select * from tbsafra where idsafra = :pidsafra and idempresa = :pidempresa;"));
    grava(TbSafra, UpdateSafra, "tbsafra", "idsafra,descricao,idempresa", "idsafra,idempresa");
    campos(TbSafra, {Campo("idsafra").obrigatorio(), Campo("descricao"), Campo("idempresa").obrigatorio()});

    // Lists every harvest of a company; this function sets no update statement for it.
    TbVerSafra.setSql(QStringLiteral("select * from tbsafra where idempresa = :Pidempresa;"));
    campos(TbVerSafra,
           {Campo("idsafra").obrigatorio(), Campo("descricao").obrigatorio(), Campo("idempresa").obrigatorio()});

    // Only the harvest numbers of a company, in ascending order, and read-only.
    QyProdSafra.setSql(QStringLiteral("select idsafra from tbsafra where idempresa = :pidempresa order by idsafra"));
    QyProdSafra.setReadOnly(true);

    // Only parameters in force on or before the production date are returned, newest first, so the
    // first row is the one that applies. With rows dated 01/01 and 01/06 and a production on
    // 15/07, the 01/06 row comes first.
    TbVerParametro.setSql(QStringLiteral(
        "select * from tbparametro where idempresa = :Pidempresa and idsafra = :Pidsafra and idunidade = "
        ":Pidunidade and datavigor <= :Pdataproducao order by datavigor desc"));
    TbVerParametro.setReadOnly(true);
    campos(TbVerParametro, {Campo("idparametro"), Campo("qtdlitro"), Campo("idempresa").obrigatorio(),
                            Campo("idsafra").obrigatorio(), Campo("datavigor"), Campo("idunidade").obrigatorio()});
}

void TdmDados::configuraProducao() {
    auto empresaAtual = [this](Dataset &ds) { ds.fieldByName(QStringLiteral("idempresa")).setAsInteger(EmpresaAtual); };

    // The highest order number of the company, read-only.
    qyMaxidOrdem.setSql(QStringLiteral("select max(idordem) as maxidordem from tbordem where idempresa = :pidempresa"));
    qyMaxidOrdem.setReadOnly(true);

    // Left joins keep an order even when its plot, operation or event is missing; the joins
    // compare the company with the plot's.
    TbOrdem.setSql(QStringLiteral(
        "Select a.*, b.nomegleba, c.nomeoperacao, e.descricao from tbordem a left join tbgleba b on b.idgleba = "
        "a.idgleba and a.idempresa = b.idempresa left join tboperacao c on c.idoperacao = a.idoperacao and "
        "c.idempresa = b.idempresa left join tbeventos e on e.idevento = a.idevento and e.idempresa = b.idempresa "
        "where idordem = :Pidordem and a.idempresa = :Pidempresa"));
    grava(TbOrdem, UpdateTbOrdem, "tbordem",
          "idordem,idempresa,idturma,dataordem,idoperacao,datainicio,precounit,status,idgleba,datafim,idevento,"
          "tipopd,idunidade,idsafra",
          "idordem,idempresa", Nulls::Match);
    // A new order starts as type "P", status "A", dated today, with team 0, unit price 0 and the
    // current harvest. Its number comes from proximaOrdem() at the moment the row is created.
    TbOrdem.setOnNewRecord([this, empresaAtual](Dataset &ds) {
        empresaAtual(ds);
        ds.fieldByName(QStringLiteral("tipopd")).setAsString(QStringLiteral("P"));
        ds.fieldByName(QStringLiteral("status")).setAsString(QStringLiteral("A"));
        ds.fieldByName(QStringLiteral("dataordem")).setAsDate(QDate::currentDate());
        ds.fieldByName(QStringLiteral("idturma")).setAsInteger(0);
        ds.fieldByName(QStringLiteral("precounit")).setAsFloat(0);
        ds.fieldByName(QStringLiteral("idsafra")).setAsInteger(SafraAtual);
        ds.fieldByName(QStringLiteral("idordem")).setAsInteger(proximaOrdem());
    });
    campos(TbOrdem, {Campo("idordem"), Campo("idempresa").obrigatorio(), Campo("idturma").obrigatorio(),
                     Campo("dataordem").obrigatorio(), Campo("idoperacao").obrigatorio(), Campo("datainicio"),
                     Campo("precounit").obrigatorio().formato("0.0000"), Campo("status"),
                     Campo("idgleba").obrigatorio(), Campo("datafim"), Campo("idevento").obrigatorio(),
                     Campo("tipopd"), Campo("idunidade"), Campo("idsafra").obrigatorio(),
                     Campo("nomeoperacao").naoGravado(), Campo("descricao").naoGravado(),
                     Campo("nomegleba").naoGravado()});

    TbTurmaOrdem.setSql(QStringLiteral("Select * from tbturmaordem where idordem = :idordem and idempresa = :idempresa;"));
    // The team rows follow TbOrdem as their master.
    TbTurmaOrdem.setMaster(&TbOrdem);
    // A new row takes the current company and the number of the order current in TbOrdem, or null
    // when TbOrdem is closed.
    TbTurmaOrdem.setOnNewRecord([this, empresaAtual](Dataset &ds) {
        empresaAtual(ds);
        ds.fieldByName(QStringLiteral("idordem")).setValue(valorDe(TbOrdem, "idordem"));
    });
    campos(TbTurmaOrdem, {Campo("idturma").rotulo("Turma").obrigatorio(), Campo("idempresa").obrigatorio(),
                          Campo("idordem").rotulo("Ordem").obrigatorio()});

    // The worker through its own company (the entry's when none is stored).
    TbProducao.setSql(QStringLiteral(
        "Select P.*, C.Nome from tbproducao P inner join tbcolaborador C on C.idcolaborador = P.idcolaborador "
        "and C.idempresa = coalesce(nullif(P.idempresacolaborador, 0), P.idempresa) inner join tbordem O on "
        "O.idordem = P.idordem where P.idproducao = :Pidproducao and P.idempresa = :Pidempresa and P.idempresa = "
        "O.idempresa;"));
    // Written by idproducao alone; the written columns include the worker's company and the
    // harvest.
    grava(TbProducao, UpdateProducao, "tbproducao",
          "idproducao,idempresa,idordem,idcolaborador,qtdunit,data,status,hora,idempresacolaborador,idsafra",
          "idproducao", Nulls::Match);
    // A new production takes today's date, the time as "hh:mm:ss" text and the current harvest.
    // idempresacolaborador is required yet gets no default here.
    TbProducao.setOnNewRecord([this, empresaAtual](Dataset &ds) {
        empresaAtual(ds);
        ds.fieldByName(QStringLiteral("data")).setAsDate(QDate::currentDate());
        ds.fieldByName(QStringLiteral("hora")).setAsString(horaAtual("hh:mm:ss"));
        ds.fieldByName(QStringLiteral("idsafra")).setAsInteger(SafraAtual);
    });
    campos(TbProducao,
           {Campo("idproducao").rotulo("Sequência"), Campo("data").rotulo("Data").obrigatorio(),
            Campo("idordem").rotulo("Ordem").obrigatorio(), Campo("idcolaborador").rotulo("Colaborador").obrigatorio(),
            Campo("Nome").naoGravado(), Campo("qtdunit").rotulo("Quantidade").obrigatorio(),
            Campo("status").rotulo("Status").obrigatorio(), Campo("idempresa").obrigatorio(),
            Campo("hora").obrigatorio(), Campo("idempresacolaborador").obrigatorio(), Campo("idsafra").obrigatorio()});

    // Joins the worker on idempresacolaborador as stored, without the fallback TbProducao uses,
    // and lists one company's productions on one day.
    TbManutProducao.setSql(QStringLiteral(
        "Select P.*, C.Nome from tbproducao P inner join tbcolaborador C on C.idcolaborador = P.idcolaborador and "
        "C.idempresa = P.idempresacolaborador inner join tbordem O on O.idordem = P.idordem and P.idempresa = "
        "O.idempresa where P.idempresa = :Pidempresa and P.data = :Pdata"));
    // The update columns leave out idempresacolaborador and idsafra.
    grava(TbManutProducao, UpdateManutProducao, "tbproducao",
          "idproducao,idempresa,idordem,idcolaborador,qtdunit,data,status,hora", "idproducao", Nulls::Match);
    // Nome is required but comes only from the join and is not written.
    campos(TbManutProducao, {Campo("Nome").obrigatorio().naoGravado(), Campo("idproducao"),
                             Campo("idempresa").obrigatorio(), Campo("idordem").obrigatorio(),
                             Campo("idcolaborador").obrigatorio(), Campo("qtdunit").obrigatorio(),
                             Campo("data").obrigatorio(), Campo("status"), Campo("hora")});

    // One company's entries for one year and month, each joined to its worker and event in that
    // company.
    TbLancamento.setSql(QStringLiteral(
        "Select l.*, t.nome, e.descricao from tblancamento l inner join tbcolaborador t on t.idcolaborador = "
        "l.idcolaborador and t.idempresa = l.idempresa inner join tbeventos e on e.idevento = l.idevento and "
        "e.idempresa = l.idempresa where l.idempresa = :Pidempresa and l.ano = :Pano and l.mes = :Pmes"));
    grava(TbLancamento, UpdateLancamento, "tblancamento",
          "idlancamento,idevento,idcolaborador,idempresa,qtdhora,referencia,valor,ano,mes,dataref", "idlancamento");
    // Only dataref gets a default; idempresa is not filled on new rows here.
    TbLancamento.setOnNewRecord(
        [](Dataset &ds) { ds.fieldByName(QStringLiteral("dataref")).setAsDate(QDate::currentDate()); });
    campos(TbLancamento,
           {Campo("idlancamento").rotulo("Lançamento").formato("0"),
            Campo("idevento").rotulo("Evento").obrigatorio().formato("0"),
            Campo("idcolaborador").rotulo("Colaborador").obrigatorio().formato("0"),
            Campo("idempresa").rotulo("Empresa").obrigatorio().formato("0"), Campo("qtdhora").rotulo("Hora"),
            Campo("referencia").rotulo("Referencia"), Campo("valor").rotulo("Valor").formato("0.00"),
            Campo("nome").naoGravado(), Campo("descricao").naoGravado(), Campo("mes"),
            Campo("dataref").rotulo("Data").obrigatorio(), Campo("ano")});

    // All certificates of the company at once, with no further filter.
    TbAtestado.setSql(QStringLiteral("select * from tbatestado where idempresa = :Pidempresa"));
    grava(TbAtestado, UpdateAtestado, "tbatestado",
          "idatestado,idempresa,idordem,idcolaborador,dataatestado,data,hora,idempresacolaborador", "idatestado",
          Nulls::Match);
    campos(TbAtestado, {Campo("idatestado"), Campo("idempresa").obrigatorio(), Campo("idordem").obrigatorio(),
                        Campo("idcolaborador").obrigatorio(), Campo("dataatestado"), Campo("data").obrigatorio(),
                        Campo("hora"), Campo("idempresacolaborador")});
}

void TdmDados::configuraAbastecimento() {
    auto empresaAtual = [this](Dataset &ds) { ds.fieldByName(QStringLiteral("idempresa")).setAsInteger(EmpresaAtual); };

    TbFrentista.setSql(QStringLiteral(
        "select * from tbfrentista where idfrentista = :Pidfrentista and idempresa =:Pidempresa;"));
    TbFrentista.setOnNewRecord(empresaAtual);
    campos(TbFrentista, {Campo("idfrentista").formato("000000"), Campo("nomefrentista").obrigatorio(),
                         Campo("senhafrentista").obrigatorio(), Campo("idempresa").obrigatorio()});

    TbCombustivel.setSql(QStringLiteral(
        "select * from tbcombustivel where idcombustivel = :Pidcombustivel and idempresa =:Pidempresa;"));
    TbCombustivel.setOnNewRecord(empresaAtual);
    campos(TbCombustivel, {Campo("idcombustivel").formato("000000"), Campo("nomecombustivel").obrigatorio(),
                           Campo("idempresa").obrigatorio(), Campo("VLitro")});

    TbGrupoVeiculo.setSql(QStringLiteral(
        "select * from tbgrupoveiculo where idgrupoveiculo = :Pidgrupoveiculo and idempresa = :Pidempresa;"));
    TbGrupoVeiculo.setOnNewRecord(empresaAtual);
    campos(TbGrupoVeiculo, {Campo("idgrupoveiculo").formato("000000"), Campo("descricao").obrigatorio(),
                            Campo("idempresa").obrigatorio()});

    TbMarca.setSql(QStringLiteral("select * from tbmarca where idmarca = :Pidmarca and idempresa = :Pidempresa;"));
    TbMarca.setOnNewRecord(empresaAtual);
    campos(TbMarca,
           {Campo("idmarca").formato("000000"), Campo("nomemarca").obrigatorio(), Campo("idempresa").obrigatorio()});

    TbOperador.setSql(QStringLiteral("select * from tboperador where idoperador = :Pidoperador and idempresa = :Pidempresa;"));
    TbOperador.setOnNewRecord(empresaAtual);
    campos(TbOperador, {Campo("idoperador").formato("000000"), Campo("nomeoperador").obrigatorio(),
                        Campo("identidade"), Campo("cpf"), Campo("cnh"), Campo("categoria"), Campo("datavalidade"),
                        Campo("data1ahabilitacao"), Campo("idempresa").obrigatorio()});

    // Make, group and operator must all belong to the vehicle's company; a vehicle lacking any of
    // them is not returned by the inner joins.
    TbVeiculo.setSql(QStringLiteral(
        "select v.*, m.nomemarca, g.descricao, o.nomeoperador from tbveiculo v inner join tbmarca m on m.idmarca = "
        "v.idmarca inner join tbgrupoveiculo g on g.idgrupoveiculo = v.idgrupoveiculo inner join tboperador o on "
        "o.idoperador = v.idoperador where v.idveiculo = :Pidveiculo and v.idempresa = :Pidempresa and v.idempresa "
        "= m.idempresa and v.idempresa = g.idempresa and v.idempresa = o.idempresa;"));
    grava(TbVeiculo, UpdateVeiculo, "tbveiculo",
          "idveiculo,placa,idmarca,modelo,idgrupoveiculo,tara,capacidadecarga,anofab,chassi,datacompra,idoperador,"
          "idempresa",
          "idveiculo", Nulls::Match);
    TbVeiculo.setOnNewRecord(empresaAtual);
    campos(TbVeiculo, {Campo("idveiculo").formato("000000"), Campo("placa"), Campo("idmarca").obrigatorio(),
                       Campo("modelo"), Campo("idgrupoveiculo").obrigatorio(), Campo("tara"), Campo("capacidadecarga"),
                       Campo("anofab"), Campo("chassi"), Campo("datacompra"), Campo("idoperador").obrigatorio(),
                       Campo("idempresa").obrigatorio(), Campo("nomemarca").naoGravado(),
                       Campo("descricao").naoGravado(), Campo("nomeoperador").naoGravado()});

    // distinct drops repeated rows the joins could produce; every joined table must be in the
    // supply's company.
    TbAbastece.setSql(QStringLiteral(
        "select distinct a.*, f.nomefrentista, v.placa, o.nomeoperador, c.nomecombustivel from tbabastece a inner "
        "join tbfrentista f on f.idfrentista = a.idfrentista inner join tbveiculo v on v.idveiculo = a.idveiculo "
        "inner join tboperador o on o.idoperador = a.idoperador inner join tbcombustivel c on c.idcombustivel = "
        "a.idcombustivel where idabastece = :pidabastece and a.idempresa = :pidempresa and a.idempresa = "
        "f.idempresa and a.idempresa = v.idempresa and a.idempresa = o.idempresa and a.idempresa = c.idempresa;"));
    // VLitro is written with the supply, next to the litre quantity.
    grava(TbAbastece, UpdateAbastece, "tbabastece",
          "idabastece,nota,data,hora,qtdlitros,idfrentista,idveiculo,idoperador,idcombustivel,idempresa,VLitro",
          "idabastece");
    // A new supply starts with today's date and the current time.
    TbAbastece.setOnNewRecord([empresaAtual](Dataset &ds) {
        empresaAtual(ds);
        ds.fieldByName(QStringLiteral("data")).setAsDate(QDate::currentDate());
        ds.fieldByName(QStringLiteral("hora")).setAsTime(QTime::currentTime());
    });
    // The company of a supply is always the current one when it is stored.
    TbAbastece.setBeforePost([this](Dataset &ds) {
        // Only inserts are reassigned; editing a stored supply keeps its company.
        if (ds.state() == drav::ds::State::Insert)
            ds.fieldByName(QStringLiteral("idempresa")).setAsInteger(EmpresaAtual);
    });
    // The time mask limits the typed hour to the "90:00" pattern.
    campos(TbAbastece, {Campo("idabastece").formato("000000"), Campo("Nota"), Campo("data").obrigatorio(),
                        Campo("hora").obrigatorio().mascara("!90:00;1;_"), Campo("idfrentista").obrigatorio(),
                        Campo("idveiculo").obrigatorio(), Campo("idoperador").obrigatorio(),
                        Campo("idcombustivel").obrigatorio(), Campo("idempresa").obrigatorio(),
                        Campo("nomefrentista").naoGravado(), Campo("placa").naoGravado(),
                        Campo("nomeoperador").naoGravado(), Campo("nomecombustivel").naoGravado(), Campo("VLitro"),
                        Campo("qtdlitros").obrigatorio()});
}

void TdmDados::configuraFinanceiro() {
    auto empresaAtual = [this](Dataset &ds) { ds.fieldByName(QStringLiteral("idempresa")).setAsInteger(EmpresaAtual); };
    // Shared by payables and receivables: both flags "N", issued today, interest type "ANUAL".
    auto tituloNovo = [empresaAtual](Dataset &ds) {
        empresaAtual(ds);
        ds.fieldByName(QStringLiteral("pagoantecipado")).setAsString(QStringLiteral("N"));
        ds.fieldByName(QStringLiteral("titulopago")).setAsString(QStringLiteral("N"));
        ds.fieldByName(QStringLiteral("dtemissao")).setAsDate(QDate::currentDate());
        ds.fieldByName(QStringLiteral("tipojuros")).setAsString(QStringLiteral("ANUAL"));
    };

    // Countries are not filtered by company.
    TbPais.setSql(QStringLiteral("select * from tbpais"));
    campos(TbPais, {Campo("Idpais").obrigatorio(), Campo("nome").obrigatorio()});

    TbEstado.setSql(QStringLiteral("Select * from tbestado where idpais = :idpais"));
    // States follow the current country.
    TbEstado.setMaster(&TbPais);
    // A new state takes the current country's Idpais.
    TbEstado.setOnNewRecord([this](Dataset &ds) {
        ds.fieldByName(QStringLiteral("Idpais")).setValue(valorDe(TbPais, "Idpais"));
    });
    campos(TbEstado, {Campo("idestado").obrigatorio(), Campo("nome").obrigatorio(), Campo("Idpais").obrigatorio()});

    TbCidade.setSql(QStringLiteral("Select * from tbcidade where idestado = :idestado"));
    // Cities follow the current state.
    TbCidade.setMaster(&TbEstado);
    // A new city takes both the current country and the current state.
    TbCidade.setOnNewRecord([this](Dataset &ds) {
        ds.fieldByName(QStringLiteral("Idpais")).setValue(valorDe(TbPais, "Idpais"));
        ds.fieldByName(QStringLiteral("idestado")).setValue(valorDe(TbEstado, "idestado"));
    });
    campos(TbCidade, {Campo("idcidade"), Campo("nomecidade").obrigatorio(), Campo("idestado").obrigatorio(),
                      Campo("Idpais").obrigatorio()});

    // Banks are listed by name within the company.
    TbBanco.setSql(QStringLiteral("Select * from tbbanco where idempresa = :Pidempresa order by nomebanco;"));
    TbBanco.setOnNewRecord(empresaAtual);
    campos(TbBanco,
           {Campo("idbanco").obrigatorio().formato("000"), Campo("nomebanco").obrigatorio(), Campo("idempresa").obrigatorio()});

    TbConta.setSql(QStringLiteral(
        "Select c.* from tbconta c where c.idbanco = :idbanco and idempresa = :Pidempresa order by c.idbanco, "
        "c.agencia, c.conta;"));
    // Accounts follow the current bank.
    TbConta.setMaster(&TbBanco);
    // A new account takes the company and the current bank, starting as "ATIVO" and "F".
    TbConta.setOnNewRecord([this, empresaAtual](Dataset &ds) {
        empresaAtual(ds);
        ds.fieldByName(QStringLiteral("idbanco")).setValue(valorDe(TbBanco, "idbanco"));
        ds.fieldByName(QStringLiteral("situacao")).setAsString(QStringLiteral("ATIVO"));
        ds.fieldByName(QStringLiteral("pessoafj")).setAsString(QStringLiteral("F"));
    });
    campos(TbConta, {Campo("idbanco").obrigatorio(), Campo("agencia").obrigatorio(), Campo("conta").obrigatorio(),
                     Campo("titular").obrigatorio(), Campo("pessoafj").obrigatorio(), Campo("idempresa").obrigatorio(),
                     Campo("cpnj"), Campo("cpf"), Campo("contato"), Campo("situacao"),
                     Campo("telefone").mascara("!\\(99\\) 0000-0000;0;_")});

    // The supplier must also be in the city given by :idcidade, and the city's name, state and
    // country come from the join.
    TbFornecedor.setSql(QStringLiteral(
        "select f.*, c.nomecidade, c.idestado, c.idpais from tbfornecedor f inner join tbcidade c on c.idcidade = "
        "f.idcidade where f.idfornecedor = :Pidfornecedor and f.idempresa = :Pidempresa and f.idcidade = :idcidade "
        "order by f.razaosocial;"));
    const char *colunasFornecedor = "idfornecedor,endereco,bairro,idcidade,idempresa,cep,nomefantasia,observacao,"
                                    "razaosocial,email,pagina,cpnj,tipopessoa,inscestadual,cpf,identidade";
    // The same list is passed as the written columns and as the key columns.
    grava(TbFornecedor, UpdateFornecedor, "tbfornecedor", colunasFornecedor, colunasFornecedor, Nulls::Match);
    // A new supplier starts with person type "F".
    TbFornecedor.setOnNewRecord([empresaAtual](Dataset &ds) {
        empresaAtual(ds);
        ds.fieldByName(QStringLiteral("tipopessoa")).setAsString(QStringLiteral("F"));
    });
    campos(TbFornecedor,
           {Campo("idfornecedor"), Campo("endereco"), Campo("bairro"), Campo("idcidade").obrigatorio(),
            Campo("idempresa").obrigatorio(), Campo("nomefantasia"), Campo("observacao"),
            Campo("razaosocial").obrigatorio(), Campo("email"), Campo("pagina"), Campo("cpnj"), Campo("inscestadual"),
            Campo("cep").mascara("00000\\-999;0;_"), Campo("tipopessoa").obrigatorio(), Campo("cpf"),
            Campo("identidade"), Campo("nomecidade").naoGravado(), Campo("idestado").naoGravado(),
            Campo("idpais").naoGravado()});

    TbFoneFornecedor.setSql(QStringLiteral(
        "select t.* from tbfonefornecedor t inner join tbfornecedor f on f.idfornecedor = t.idfornecedor where "
        "t.idfornecedor = :idfornecedor and t.idempresa = :Pidempresa order by t.local"));
    // Phone numbers follow the current supplier.
    TbFoneFornecedor.setMaster(&TbFornecedor);
    // A new phone takes the company and the current supplier's id.
    TbFoneFornecedor.setOnNewRecord([this, empresaAtual](Dataset &ds) {
        empresaAtual(ds);
        ds.fieldByName(QStringLiteral("idfornecedor"))
            .setValue(valorDe(TbFornecedor, "idfornecedor"));
    });
    campos(TbFoneFornecedor, {Campo("local").obrigatorio(), Campo("idempresa").obrigatorio(),
                              Campo("idfornecedor").obrigatorio(),
                              Campo("telefone").obrigatorio().mascara("!\\(99\\) 0000-0000;0;_")});

    // Like suppliers, a client is read together with its city, state and country.
    TbCliente.setSql(QStringLiteral(
        "select c.*, d.nomecidade, d.idestado, d.idpais from tbcliente c inner join tbcidade d on d.idcidade = "
        "c.idcidade where c.idcliente = :Pidcliente and c.idempresa = :Pidempresa and c.idcidade = :idcidade order "
        "by c.nome;"));
    // Key idcliente is not among the written columns.
    grava(TbCliente, UpdateCliente, "tbcliente",
          "nome,razaosocial,endereco,bairro,cep,tipopessoa,cpf,identidade,cnpj,inscestadual,email,pagina,observacao,"
          "idempresa,idcidade",
          "idcliente");
    TbCliente.setOnNewRecord([empresaAtual](Dataset &ds) {
        empresaAtual(ds);
        ds.fieldByName(QStringLiteral("tipopessoa")).setAsString(QStringLiteral("F"));
    });
    // The cep validator reads idestado, which comes from the city join and is not written.
    campos(TbCliente,
           {Campo("idcliente"), Campo("nome").obrigatorio(), Campo("razaosocial").obrigatorio(), Campo("endereco"),
            Campo("bairro"), Campo("tipopessoa").obrigatorio(), Campo("cpf"), Campo("identidade"), Campo("cnpj"),
            Campo("inscestadual"), Campo("email"), Campo("pagina"), Campo("observacao"),
            Campo("idempresa").obrigatorio(), Campo("idcidade").obrigatorio(), Campo("cep").mascara("00000\\-999;0;_").valida(TbClientecepValidate),
            Campo("nomecidade").naoGravado(), Campo("idestado").naoGravado(), Campo("idpais").naoGravado()});

    TbFoneCliente.setSql(QStringLiteral(
        "select t.* from tbfonecliente t inner join tbcliente c on c.idcliente = t.idcliente where t.idcliente = "
        ":idcliente and t.idempresa = :Pidempresa order by t.local"));
    // Client phones follow the current client.
    TbFoneCliente.setMaster(&TbCliente);
    // A new phone takes the company and the current client's id.
    TbFoneCliente.setOnNewRecord([this, empresaAtual](Dataset &ds) {
        empresaAtual(ds);
        ds.fieldByName(QStringLiteral("idcliente")).setValue(valorDe(TbCliente, "idcliente"));
    });
    campos(TbFoneCliente, {Campo("idcliente").obrigatorio(), Campo("local"), Campo("idempresa").obrigatorio(),
                           Campo("telefone").obrigatorio().mascara("!\\(99\\) 0000-0000;0;_")});

    // The supplier must be in the same company as the payable.
    TbPagar.setSql(QStringLiteral(
        "select p.*, f.nomefantasia from tbpagar p inner join tbfornecedor f on f.idfornecedor = p.idfornecedor "
        "where p.idempresa = :pidempresa and p.idpagar = :Pidpagar and f.idempresa = p.idempresa;"));
    grava(TbPagar, UpdatePagar, "tbpagar",
          "idpagar,idempresa,idfornecedor,dtemissao,dtvencimento,dtprorroga,dtpagamento,valortitulo,valormulta,"
          "valorjuros,valordesconto,percjuros,pagoantecipado,tipojuros,titulopago,taxaboleto,observacao,valorpago,"
          "idusuario",
          "idpagar");
    // New payables and receivables start from the same tituloNovo defaults.
    TbPagar.setOnNewRecord(tituloNovo);
    campos(TbPagar, {Campo("idpagar").obrigatorio(), Campo("idempresa").obrigatorio(),
                     Campo("dtemissao").obrigatorio().mascara("!99/99/0000;1;_"),
                     Campo("dtvencimento").obrigatorio().mascara("!99/99/0000;1;_"),
                     Campo("dtprorroga").mascara("!99/99/0000;1;_"), Campo("dtpagamento").mascara("!99/99/0000;1;_"),
                     Campo("valortitulo").obrigatorio().moeda(), Campo("valormulta").moeda(),
                     Campo("valorjuros").moeda(), Campo("valordesconto").moeda(), Campo("percjuros"),
                     Campo("pagoantecipado").obrigatorio(), Campo("taxaboleto").moeda(), Campo("observacao"),
                     Campo("valorpago").obrigatorio().moeda(), Campo("tipojuros").obrigatorio(),
                     Campo("titulopago").obrigatorio(), Campo("idfornecedor").obrigatorio(),
                     Campo("nomefantasia").naoGravado(), Campo("idusuario")});

    // The client must be in the same company as the receivable.
    TbReceber.setSql(QStringLiteral(
        "select r.*, c.nome from tbreceber r inner join tbcliente c on c.idcliente = r.idcliente where r.idreceber = "
        ":Pidreceber and r.idempresa = :Pidempresa and c.idempresa = r.idempresa;"));
    grava(TbReceber, UpdateReceber, "tbreceber",
          "idreceber,idcliente,idempresa,dtemissao,dtvencimento,dtprorroga,dtpagamento,titulopago,pagoantecipado,"
          "valortitulo,valormulta,percjuros,tipojuros,valorjuros,valordesconto,taxaboleto,valorpago,observacao,"
          "idusuario",
          "idreceber");
    TbReceber.setOnNewRecord(tituloNovo);
    campos(TbReceber, {Campo("idreceber").obrigatorio(), Campo("idcliente").obrigatorio(),
                       Campo("idempresa").obrigatorio(), Campo("dtemissao").obrigatorio().mascara("!99/99/0000;1;_"),
                       Campo("dtvencimento").obrigatorio().mascara("!99/99/0000;1;_"),
                       Campo("dtprorroga").mascara("!99/99/0000;1;_"),
                       Campo("dtpagamento").mascara("!99/99/0000;1;_"), Campo("titulopago").obrigatorio(),
                       Campo("pagoantecipado").obrigatorio(), Campo("valortitulo").obrigatorio().moeda(),
                       Campo("valormulta").moeda(), Campo("percjuros"), Campo("tipojuros").obrigatorio(),
                       Campo("valorjuros").moeda(), Campo("valordesconto").moeda(), Campo("taxaboleto"),
                       Campo("valorpago").moeda(), Campo("observacao"), Campo("nome").naoGravado(),
                       Campo("idusuario")});
}

void TdmDados::configuraEstoque() {
    auto empresaAtual = [this](Dataset &ds) { ds.fieldByName(QStringLiteral("idempresa")).setAsInteger(EmpresaAtual); };

    // Units are filtered by id and company; new rows take the current company.
    TbUnidade.setSql(QStringLiteral("select * from tbunidade where idunidade = :Pidunidade and idempresa = :Pidempresa;"));
    TbUnidade.setOnNewRecord(empresaAtual);
    campos(TbUnidade, {Campo("idunidade").obrigatorio(), Campo("nomeunidade").obrigatorio(), Campo("observacao"),
                       Campo("idempresa").obrigatorio()});

    // Stock groups belong to a company like every other register.
    TbGrEstoque.setSql(QStringLiteral("select * from tbgrestoque where idempresa = :Pidempresa"));
    TbGrEstoque.setOnNewRecord(empresaAtual);
    campos(TbGrEstoque, {Campo("idgrestoque"), Campo("nomegrestoque").obrigatorio(), Campo("observacao"),
                         Campo("idempresa").obrigatorio()});

    // Subgroups are filtered only by their group, not by company.
    TbSbgEstoque.setSql(QStringLiteral("select s.* from tbsbgestoque s where s.idgrestoque = :idgrestoque"));
    // Subgroups follow the current stock group.
    TbSbgEstoque.setMaster(&TbGrEstoque);
    // A new subgroup takes the company and the current group's id.
    TbSbgEstoque.setOnNewRecord([this, empresaAtual](Dataset &ds) {
        empresaAtual(ds);
        ds.fieldByName(QStringLiteral("idgrestoque"))
            .setValue(valorDe(TbGrEstoque, "idgrestoque"));
    });
    campos(TbSbgEstoque, {Campo("idsbgestoque").obrigatorio(), Campo("nomesbgestoque").obrigatorio(),
                          Campo("observacao"), Campo("idempresa").obrigatorio(), Campo("idgrestoque").obrigatorio()});

    // The subgroup and unit must be in the item's company; distinct drops repeated join rows.
    TbItemEstoque.setSql(QStringLiteral(
        "Select distinct i.*, s.nomesbgestoque, u.nomeunidade from tbitemestoque i inner join tbsbgestoque s on "
        "s.idsbgestoque = i.idsbgestoque inner join tbunidade u on u.idunidade = i.idunidade where i.iditemestoque "
        "= :Piditemestoque and i.idempresa = :Pidempresa and s.idempresa = i.idempresa and u.idempresa = "
        "i.idempresa;"));
    // An item is keyed by item, subgroup and group together.
    grava(TbItemEstoque, UpdateItemEstoque, "tbitemestoque",
          "iditemestoque,idsbgestoque,idgrestoque,nomeitem,idunidade,etqminimo,dtultimacompra,vlrultimacompra,"
          "idempresa,vlrmediocompra",
          "iditemestoque,idsbgestoque,idgrestoque");
    // A new item starts with today as its last purchase date.
    TbItemEstoque.setOnNewRecord([empresaAtual](Dataset &ds) {
        empresaAtual(ds);
        ds.fieldByName(QStringLiteral("dtultimacompra")).setAsDate(QDate::currentDate());
    });
    campos(TbItemEstoque, {Campo("iditemestoque"), Campo("idsbgestoque").obrigatorio(),
                           Campo("idgrestoque").obrigatorio(), Campo("nomeitem").obrigatorio(),
                           Campo("idunidade").obrigatorio(), Campo("etqminimo"),
                           Campo("dtultimacompra").mascara("!99/99/0000;1;_"), Campo("vlrultimacompra").moeda(),
                           Campo("idempresa").obrigatorio(), Campo("vlrmediocompra").moeda(),
                           Campo("nomesbgestoque").naoGravado(), Campo("nomeunidade").naoGravado()});

    TbMovimento.setSql(QStringLiteral(
        "select m.* from tbmovimento m where m.idempresa = :Pidempresa and m.idmovimento = :Pidmovimento"));
    // A movement is written by idmovimento alone.
    grava(TbMovimento, UpdateMovimento, "tbmovimento",
          "idmovimento,datamov,horamov,datalancamento,horalancamento,iditemestoque,idsbgestoque,idgrestoque,"
          "idempresa,quantidade,precounitario,totalunitario,idunidade,tipomov",
          "idmovimento");
    TbMovimento.setOnNewRecord([empresaAtual](Dataset &ds) {
        empresaAtual(ds);
        // Today and the "hh:mm" time are taken once, so entry and movement get equal values; new
        // movements start as "ENTRADA".
        const QDate hoje = QDate::currentDate();
        const QString agora = horaAtual("hh:mm");
        ds.fieldByName(QStringLiteral("datalancamento")).setAsDate(hoje);
        ds.fieldByName(QStringLiteral("datamov")).setAsDate(hoje);
        ds.fieldByName(QStringLiteral("horalancamento")).setAsString(agora);
        ds.fieldByName(QStringLiteral("horamov")).setAsString(agora);
        ds.fieldByName(QStringLiteral("tipomov")).setAsString(QStringLiteral("ENTRADA"));
    });
    campos(TbMovimento, {Campo("idmovimento").obrigatorio(), Campo("datamov"), Campo("horamov"),
                         Campo("datalancamento"), Campo("horalancamento"), Campo("iditemestoque").obrigatorio(),
                         Campo("idsbgestoque").obrigatorio(), Campo("idgrestoque").obrigatorio(),
                         Campo("idempresa").obrigatorio(), Campo("quantidade").obrigatorio(),
                         Campo("precounitario").obrigatorio().formatoEdicao("0.00"),
                         Campo("totalunitario").formatoEdicao("0.00").moeda(), Campo("idunidade").obrigatorio(),
                         Campo("tipomov").obrigatorio()});

    TbServico.setSql(QStringLiteral("select * from tbservico where idservico = :Pidservico and idempresa = :Pidempresa;"));
    // All four columns are written and also passed as keys, with Nulls::Match.
    grava(TbServico, UpdateServico, "tbservico", "idservico,nomeservico,observacao,idempresa",
          "idservico,nomeservico,observacao,idempresa", Nulls::Match);
    TbServico.setOnNewRecord(empresaAtual);
    campos(TbServico, {Campo("idservico"), Campo("nomeservico").obrigatorio(), Campo("observacao"),
                       Campo("idempresa").obrigatorio()});

    // Maintenance rows are filtered by company and number.
    TbManutencao.setSql(QStringLiteral(
        "select * from tbmanutencao where idempresa = :Pidempresa and idmanutencao = :Pidmanutencao"));
    grava(TbManutencao, UpdateManutencao, "tbmanutencao",
          "idmanutencao,idgrestoque,idempresa,idveiculo,iditemestoque,idsbgestoque,idservico,datamanut,horamanut",
          "idmanutencao");
    // A new maintenance starts with today's date and the time as "hh:mm" text.
    TbManutencao.setOnNewRecord([empresaAtual](Dataset &ds) {
        empresaAtual(ds);
        ds.fieldByName(QStringLiteral("datamanut")).setAsDate(QDate::currentDate());
        ds.fieldByName(QStringLiteral("horamanut")).setAsString(horaAtual("hh:mm"));
    });
    campos(TbManutencao, {Campo("idmanutencao"), Campo("idgrestoque"), Campo("idempresa").obrigatorio(),
                          Campo("idveiculo").obrigatorio(), Campo("iditemestoque"), Campo("idsbgestoque"),
                          Campo("idservico"), Campo("datamanut"), Campo("horamanut")});
}
