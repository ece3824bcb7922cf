#pragma once
// Icons and type names for the file dialogs that go by a file's name alone. Qt's own provider asks the MIME
// database, which reads a file's first bytes; in folders like /proc a read can block for good (/proc/kmsg)
// and the dialog, and with it the program, never answers again.
#include <QFileIconProvider>

namespace platform {

class NameOnlyIconProvider final : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

} // namespace platform
