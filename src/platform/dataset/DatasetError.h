#pragma once
// Failures of the dataset layer. Database errors keep their own type
// (db::DbError); everything else the datasets refuse is a DatasetError.

#include <QString>

#include <stdexcept>

namespace drav::ds {

class Field;

class DatasetError : public std::runtime_error {
public:
    explicit DatasetError(const QString &message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString &message() const { return message_; }

private:
    QString message_;
};

// A required field left empty at post, with the platform's standard text
// Field '<label or name>' must have a value. Handlers recognise it by its
// type (a server message may say the same words).
class RequiredFieldError : public DatasetError {
public:
    RequiredFieldError(const Field &field, const QString &displayName)
        : DatasetError(QStringLiteral("Field '%1' must have a value").arg(displayName)), field_(&field),
          caption_(displayName) {}
    const Field &field() const { return *field_; }
    // The field's label, or its name when it has none.
    const QString &caption() const { return caption_; }

private:
    const Field *field_;
    QString caption_;
};

// An update or delete that found no row to touch: someone else changed or
// removed it, or the row's old values do not identify it.
class RowNotFoundError : public DatasetError {
public:
    RowNotFoundError()
        : DatasetError(QStringLiteral("O registro não foi encontrado: foi alterado ou excluído por outro usuário.")) {}
};

// A text or value that the field's type cannot take. Assignments to a field
// name it, so that the form puts the focus back there.
class ConversionError : public DatasetError {
public:
    explicit ConversionError(const QString &message, const Field *field = nullptr)
        : DatasetError(message), field_(field) {}
    const Field *field() const { return field_; }

private:
    const Field *field_;
};

} // namespace drav::ds
