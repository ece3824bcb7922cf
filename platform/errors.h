#pragma once
// The error kinds the program raises and reports, each carrying the text a user sees.
#include <QString>
#include <exception>
#include <string>

namespace platform {

class Exception : public std::exception {
public:
    // details: why it happened, shown below the message, which keeps its own text.
    explicit Exception(QString message, QString details = {})
        : message_(std::move(message)), details_(std::move(details)), utf8_(message_.toStdString())
    {
    }
    const QString& message() const { return message_; }
    const QString& details() const { return details_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    QString details_;
    std::string utf8_;
};

// A text that does not hold a number.
class EConvertError : public Exception {
    using Exception::Exception;
};

// A picture file whose content its reader rejects.
class EInvalidGraphic : public Exception {
    using Exception::Exception;
};

// A file that cannot be opened for reading.
class EFOpenError : public Exception {
    using Exception::Exception;
};

// A profile file that cannot be written.
class EIniFileException : public Exception {
    using Exception::Exception;
};

} // namespace platform
