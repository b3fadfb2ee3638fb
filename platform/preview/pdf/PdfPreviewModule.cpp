// The entry of the module "pdf-preview".

#include "platform/preview/PdfViewer.h"

#include <QPdfDocument>
#include <QPdfView>

namespace {

// Owns its document and lets go of it before it goes: a document closed while its view is half
// destroyed would signal into the dead view.
class OwningPdfView : public QPdfView
{
public:
    using QPdfView::QPdfView;
    ~OwningPdfView() override
    {
        QPdfDocument *owned = document();
        setDocument(nullptr);
        delete owned;
    }
};

class QtPdfViewer : public preview::PdfViewer
{
public:
    QWidget *newPdfView(const QString &path, QWidget *parent, QString *error) override
    {
        auto *view = new OwningPdfView(parent);
        auto *document = new QPdfDocument;
        if (document->load(path) != QPdfDocument::Error::None || document->pageCount() <= 0) {
            if (error)
                *error = QStringLiteral("The document could not be read.");
            delete view;
            return nullptr;
        }
        view->setDocument(document);
        view->setPageMode(QPdfView::PageMode::MultiPage);
        view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        return view;
    }

    int pageCount(QWidget *view) const override
    {
        auto *pdf = qobject_cast<QPdfView *>(view);
        return pdf && pdf->document() ? pdf->document()->pageCount() : 0;
    }
};

} // namespace

ZENLARK_MODULE(pdf_preview, QtPdfViewer)
