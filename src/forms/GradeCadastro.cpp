/*
 * A DbGrid whose editing goes through the owning TFPai's actions. Opening an editor first runs
 * ActAlterarExecute, leaving a row runs ActGravarExecute through the row-leave check, and Insert,
 * Down and Escape map to Incluir and Cancelar. The EditorPorTipo delegate picks each cell's editor
 * from the pick lists, keyed by lower-cased field name, or else from the field's type. It defers
 * any error raised while writing a value until the editor has closed. Every step reads editando(),
 * the data source's edit state, before and after calling the form, to judge whether the form's
 * step succeeded.
 */
#include "forms/GradeCadastro.h"

#include "data/TdmDados.h"
#include "forms/RotinasForm.h"
#include "forms/TFPai.h"
#include "platform/SilentAbort.h"
#include "platform/shell/Application.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTimer>

namespace ds = drav::ds;
namespace ui = drav::ui;

namespace {

// The editor of a cell by its field: a pick list, a date under its mask, a
// number, or text at most the field's size.
class EditorPorTipo : public QStyledItemDelegate {
public:
    explicit EditorPorTipo(GradeCadastro *grade) : QStyledItemDelegate(grade), grade_(grade) {}

    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override {
        // A column with no field opens no editor.
        const ds::Field *f = campo(index);
        if (!f)
            return nullptr;
        if (const ListaEscolha *lista = grade_->listaDe(f->fieldName())) {
            auto *escolha = new QComboBox(pai);
            // The item's data is the value written; a missing text gives an empty caption.
            for (int i = 0; i < lista->valores.size(); ++i)
                escolha->addItem(lista->textos.value(i), lista->valores.at(i));
            return escolha;
        }
        auto *caixa = new QLineEdit(pai);
        switch (f->dataType()) {
        case ds::FieldType::Date:
            // Every position must be a digit; the blanks show as underscores.
            caixa->setInputMask(QStringLiteral("99/99/9999;_"));
            break;
        case ds::FieldType::Integer: // a fraction reaches the field, which refuses it by name
        case ds::FieldType::Float:
            // Accepts, for example, "-1.234,56" and rejects "1,2,3": dots may appear anywhere
            // before one optional comma.
            caixa->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("-?[\\d.]*,?\\d*")), caixa));
            break;
        default:
            // A size of 0 leaves the length unlimited.
            if (f->size() > 0)
                caixa->setMaxLength(f->size());
        }
        return caixa;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override {
        if (auto *escolha = qobject_cast<QComboBox *>(editor)) {
            const ds::Field *f = campo(index);
            // Selects the item whose value equals the field's text; no match, or no field, leaves
            // nothing selected.
            escolha->setCurrentIndex(f ? escolha->findData(f->asString()) : -1);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    // A value the field refuses is reported once, after the editor closed;
    // the field keeps what it had.
    void setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &index) const override {
        QVariant valor;
        if (auto *escolha = qobject_cast<QComboBox *>(editor))
            valor = escolha->currentData();
        else
            valor = static_cast<QLineEdit *>(editor)->text();
        try {
            modelo->setData(index, valor, Qt::EditRole);
        } catch (...) {
            // The exception is captured and rethrown on the next turn of the event loop through
            // deliverGuarded, after the editor has closed. With the grid as context, the call is
            // dropped if the grid is destroyed first.
            QTimer::singleShot(0, grade_, [erro = std::current_exception()] {
                drav::Application::deliverGuarded([&]() -> bool { std::rethrow_exception(erro); });
            });
        }
    }

private:
    const ds::Field *campo(const QModelIndex &index) const {
        return grade_->gridModel() ? grade_->gridModel()->fieldAt(index.column()) : nullptr;
    }
    GradeCadastro *grade_;
};

} // namespace

GradeCadastro::GradeCadastro(TFPai *form, ui::DataSource *fonte, QWidget *parent)
    : DbGrid(parent), form_(form) {
    setDataSource(fonte);
    // Parented to the grid, the delegate lives as long as it does.
    setItemDelegate(new EditorPorTipo(this));
    setEditTriggers(AnyKeyPressed | DoubleClicked | EditKeyPressed);
    // The grid asks deixaLinha before each row change; false keeps it on the current row.
    setRowLeaveCheck([this] { return deixaLinha(); });
}

void GradeCadastro::listaEscolha(const QString &campo, ListaEscolha lista) {
    // A later call for the same field, in any case, replaces its list.
    listas_[campo.toLower()] = std::move(lista);
}

void GradeCadastro::listaEscolha(const QString &campo, const QString &sql) {
    // Runs read-only on the connection of the grid's own dataset.
    ds::Dataset consulta(dataSource()->dataset()->connection(), QStringLiteral("QyListaEscolha"));
    consulta.setSql(sql);
    consulta.setReadOnly(true);
    if (consulta.findParam(QStringLiteral("Pidempresa")))
        consulta.setParam(QStringLiteral("Pidempresa"), dmDados->EmpresaAtual);
    consulta.open();
    ListaEscolha lista;
    for (consulta.first(); !consulta.eof(); consulta.next()) {
        lista.valores << consulta.field(0).asString();
        // A one-column query shows the value itself as the text.
        lista.textos << consulta.field(consulta.fieldCount() > 1 ? 1 : 0).asString();
    }
    listaEscolha(campo, std::move(lista));
}

const ListaEscolha *GradeCadastro::listaDe(const QString &campo) const {
    const auto it = listas_.find(campo.toLower());
    return it == listas_.end() ? nullptr : &it->second;
}

bool GradeCadastro::gravavel(const QModelIndex &index) const {
    const ds::Field *f = gridModel() ? gridModel()->fieldAt(index.column()) : nullptr;
    // Cells with no field count as writable; only fields not written back are refused.
    return !f || f->isWritten();
}

bool GradeCadastro::editando() const {
    return dataSource() && dataSource()->isEditing();
}

// The row being left is saved as by "Gravar"; false keeps the grid on it.
bool GradeCadastro::deixaLinha() {
    if (!editando())
        return true;
    try {
        // A SilentAbort means the handler has already told the user why; any other exception
        // propagates. Success is judged by whether the source left edit state.
        form_->ActGravarExecute();
    } catch (const drav::SilentAbort &) {
        // the handler has told why; the row stays for correction
    }
    return !editando();
}

bool GradeCadastro::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) {
    // True only for the triggers this grid enables; other calls skip both checks.
    const bool pedeEditor = trigger & editTriggers();
    if (pedeEditor && !gravavel(index))
        return false; // a joined name: what is typed there would never be saved
    if (pedeEditor && index.isValid() && !editando()) {
        // The clicked row becomes current first, so Alterar acts on it.
        if (gridModel() && index.row() != gridModel()->currentRow())
            gridModel()->setCurrentRow(index.row());
        form_->ActAlterarExecute(); // the change starts inside the form's transaction
        // If Alterar was refused, no editor opens.
        if (!editando())
            return false;
    }
    return DbGrid::edit(index, trigger, event);
}

void GradeCadastro::keyPressEvent(QKeyEvent *event) {
    // Computed before the key is handled.
    const bool ultima = gridModel() && gridModel()->currentRow() == rowCount() - 1;
    switch (event->key()) {
    case Qt::Key_Insert:
        // A row is added only if the current one could be left, either saved or not being edited.
        if (deixaLinha())
            form_->ActIncluirExecute();
        return;
    case Qt::Key_Down:
        if (ultima && !editando()) {
            form_->ActIncluirExecute();
            return;
        }
        break;
    case Qt::Key_Escape:
        if (editando()) {
            form_->ActCancelarExecute();
            return;
        }
        break;
    default:
        break;
    }
    DbGrid::keyPressEvent(event);
}

void GradeCadastro::focusInEvent(QFocusEvent *event) {
    DbGrid::focusInEvent(event);
    // Runs after the base handling, so the form's actions now act on this grid's source.
    AtribuiFonteAcoes(dataSource(), form_->ActionList1);
}
