#pragma once

#include "Model/CoreData/ZLParameter.h"
#include "platform/kit/Ref.h"
#include "platform/store/Ref.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class DataCellModel;

// The screen that owns a row model: told when the user changed the value inside the row.
class DataCellModelDelegate
{
public:
    virtual ~DataCellModelDelegate() = default;
    virtual void dataCellModel(DataCellModel *model, const platform::store::Ref<ZLParameter> &didChangeWithParameter)
    {
        (void)model;
        (void)didChangeWithParameter;
    }
};

// What one parameter's row shows: title, subtitle and its colour, images, flags, whether the
// value is edited inside the row, the row's height and its section's row count, recomputed from
// the parameter by parameterValuesChanged. Every property can be read, set and watched by name
// (a Qt property with a change signal): the entry cell watches `expand` and `subTitle`, the
// screens set `displayDataEntryInline` and `heightMultiplier` and pick the models whose
// `expand` is true. Main thread only.
class DataCellModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString subTitle READ subTitle WRITE setSubTitle NOTIFY subTitleChanged)
    Q_PROPERTY(QColor subTitleColor READ subTitleColor WRITE setSubTitleColor NOTIFY subTitleColorChanged)
    Q_PROPERTY(QImage rightImage READ rightImage WRITE setRightImage NOTIFY rightImageChanged)
    Q_PROPERTY(bool isMandatory READ isMandatory WRITE setIsMandatory NOTIFY isMandatoryChanged)
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setIsEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(bool isWaiting READ isWaiting WRITE setIsWaiting NOTIFY isWaitingChanged)
    Q_PROPERTY(bool isError READ isError WRITE setIsError NOTIFY isErrorChanged)
    Q_PROPERTY(bool displayDataEntryInline READ displayDataEntryInline WRITE setDisplayDataEntryInline NOTIFY
                   displayDataEntryInlineChanged)
    Q_PROPERTY(bool isExpandable READ isExpandable WRITE setIsExpandable NOTIFY isExpandableChanged)
    Q_PROPERTY(bool isExpanded READ isExpanded WRITE setIsExpanded NOTIFY isExpandedChanged)
    Q_PROPERTY(unsigned heightMultiplier READ heightMultiplier WRITE setHeightMultiplier NOTIFY heightMultiplierChanged)
    Q_PROPERTY(unsigned rowsCount READ rowsCount WRITE setRowsCount NOTIFY rowsCountChanged)
    Q_PROPERTY(QImage sigImage READ sigImage WRITE setSigImage NOTIFY sigImageChanged)
    Q_PROPERTY(QList<QImage> galleryPhotos READ galleryPhotos WRITE setGalleryPhotos NOTIFY galleryPhotosChanged)
    Q_PROPERTY(QStringList allParamValues READ allParamValues WRITE setAllParamValues NOTIFY allParamValuesChanged)
    Q_PROPERTY(QList<qint64> selectedParameterIndexesArray READ selectedParameterIndexesArray WRITE
                   setSelectedParameterIndexesArray NOTIFY selectedParameterIndexesArrayChanged)
    Q_PROPERTY(int inputType READ inputType WRITE setInputType NOTIFY inputTypeChanged)
    Q_PROPERTY(bool expand READ expand WRITE setExpand NOTIFY expandChanged)
    Q_PROPERTY(bool demandRequired READ demandRequired WRITE setDemandRequired NOTIFY demandRequiredChanged)
    Q_PROPERTY(QColor titleColor READ titleColor)
    Q_PROPERTY(QColor subtitleColor READ subtitleColor)

public:
    // The row of a parameter. A missing parameter is a programming error: it is logged as
    // "Parameter should not be nil" and answers nothing.
    static kit::Ref<DataCellModel> initWithParameter(const platform::store::Ref<ZLParameter> &parameter);
    // A read-only label row without a parameter: disabled, not mandatory.
    static kit::Ref<DataCellModel> initWithTitle(const QString &title, const QString &subTitle);

    DataCellModel() = default;

    platform::store::Ref<ZLParameter> parameter() const { return m_parameter; }
    void setParameter(const platform::store::Ref<ZLParameter> &parameter) { m_parameter = parameter; }

    // The layout fields from the parameter's codes; run once, at creation.
    void initParametersValues();
    // Recomputes everything shown from the parameter. Watchers of `subTitle` see it change
    // twice: first to the raw value, then to what the row shows. The texts of all values and
    // the chosen positions are read from the store when next asked for (at once for a list
    // shown inline, whose rows count them): a row drawn again, or a list only shown as its
    // chosen value, walks none of its values.
    void parameterValuesChanged();
    // A list whose reply has come but is still being stored: its rows are the reply's, none
    // chosen, until `endValuesAhead` reads them from the store again. A recompute meanwhile keeps
    // them.
    void showValuesAhead(const QStringList &values);
    void endValuesAhead();
    bool showsValuesAhead() const { return m_valuesAhead.has_value(); }
    // 4 for date and time rows, else 1.
    static unsigned expandedHeightMultiplierForParameter(const platform::store::Ref<ZLParameter> &parameter);

    QString title() const { return m_title; }
    void setTitle(const QString &value);
    QString subTitle() const { return m_subTitle; }
    void setSubTitle(const QString &value);
    QColor subTitleColor() const { return m_subTitleColor; }
    void setSubTitleColor(const QColor &value);
    QImage rightImage() const { return m_rightImage; }
    void setRightImage(const QImage &value);
    bool isMandatory() const { return m_isMandatory; }
    void setIsMandatory(bool value);
    bool isEnabled() const { return m_isEnabled; }
    void setIsEnabled(bool value);
    bool isWaiting() const { return m_isWaiting; }
    void setIsWaiting(bool value);
    bool isError() const { return m_isError; }
    void setIsError(bool value);
    bool displayDataEntryInline() const { return m_displayDataEntryInline; }
    void setDisplayDataEntryInline(bool value);
    bool isExpandable() const { return m_isExpandable; }
    void setIsExpandable(bool value);
    bool isExpanded() const { return m_isExpanded; }
    void setIsExpanded(bool value);
    unsigned heightMultiplier() const { return m_heightMultiplier; }
    void setHeightMultiplier(unsigned value);
    unsigned rowsCount() const { return m_rowsCount; }
    void setRowsCount(unsigned value);
    QImage sigImage() const { return m_sigImage; }
    void setSigImage(const QImage &value);
    QList<QImage> galleryPhotos() const { return m_galleryPhotos; }
    void setGalleryPhotos(const QList<QImage> &value);
    QStringList allParamValues() const;
    void setAllParamValues(const QStringList &value);
    QList<qint64> selectedParameterIndexesArray() const;
    void setSelectedParameterIndexesArray(const QList<qint64> &value);
    // The cell kind: a copy of the parameter's disclosureType.
    int inputType() const { return m_inputType; }
    void setInputType(int value);
    bool expand() const { return m_expand; }
    // Only an expandable row expands; the height follows.
    void setExpand(bool value);
    bool demandRequired() const { return m_demandRequired; }
    void setDemandRequired(bool value);

    QStringList allParameterStringsValues() const { return allParamValues(); }
    QList<qint64> selectedParameterIndexes() const { return selectedParameterIndexesArray(); }

    QColor titleColor() const;
    QColor subtitleColor() const;

    const kit::DelegateRef<DataCellModelDelegate> &delegate() const { return m_delegate; }
    void setDelegate(DataCellModelDelegate *delegate) { m_delegate.set(delegate); }
    void setDelegate(const kit::Ref<DataCellModelDelegate> &delegate) { m_delegate.set(delegate); }

signals:
    void titleChanged();
    void subTitleChanged();
    void subTitleColorChanged();
    void rightImageChanged();
    void isMandatoryChanged();
    void isEnabledChanged();
    void isWaitingChanged();
    void isErrorChanged();
    void displayDataEntryInlineChanged();
    void isExpandableChanged();
    void isExpandedChanged();
    void heightMultiplierChanged();
    void rowsCountChanged();
    void sigImageChanged();
    void galleryPhotosChanged();
    void allParamValuesChanged();
    void selectedParameterIndexesArrayChanged();
    void inputTypeChanged();
    void expandChanged();
    void demandRequiredChanged();

private:
    // Reads the texts and the chosen positions if a recompute left them to be read.
    void readValuesIfNeeded() const;

    platform::store::Ref<ZLParameter> m_parameter;
    QString m_title;
    QString m_subTitle;
    QColor m_subTitleColor;
    QImage m_rightImage;
    bool m_isMandatory = false;
    bool m_isEnabled = false;
    bool m_isWaiting = false;
    bool m_isError = false;
    bool m_displayDataEntryInline = false;
    bool m_isExpandable = false;
    bool m_isExpanded = false;
    unsigned m_heightMultiplier = 0;
    unsigned m_rowsCount = 0;
    QImage m_sigImage;
    QList<QImage> m_galleryPhotos;
    mutable QStringList m_allParamValues;
    mutable QList<qint64> m_selectedParameterIndexesArray;
    mutable bool m_valuesToRead = false;
    std::optional<QStringList> m_valuesAhead;
    int m_inputType = 0;
    bool m_expand = false;
    bool m_demandRequired = false;
    kit::DelegateRef<DataCellModelDelegate> m_delegate;
};
