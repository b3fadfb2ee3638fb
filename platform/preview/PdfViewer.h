#pragma once

#include "platform/modules/Modules.h"

#include <QString>

class QWidget;

namespace preview {

// The PDF view, which needs Qt PDF: it lives in the module "pdf-preview" (pdf/), loaded when a
// PDF is first previewed.
class PdfViewer : public platform::modules::Interface
{
public:
    static inline const QString ModuleName = QStringLiteral("pdf-preview");
    static inline const QString Facility = QStringLiteral("PDF viewer");

    // A view of the document at `path`, child of `parent`; nullptr with `error` set when the
    // file is no readable PDF.
    virtual QWidget *newPdfView(const QString &path, QWidget *parent, QString *error) = 0;
    // The pages of the document a view from newPdfView shows; 0 for any other widget.
    virtual int pageCount(QWidget *view) const = 0;
};

} // namespace preview
