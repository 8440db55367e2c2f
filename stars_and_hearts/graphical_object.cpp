/*
 * Builds a graphical object record on the heap from values given field by field, with no checks
 * and no defaults of its own.
 */
#include "graphical_object.h"

// The arguments come in the order of the fields they fill; szType and szName are copied into the
// record.
std::shared_ptr<TGraphicalObject> TGraphicalObject::CreateGO(
    std::int32_t iID, std::int32_t iColorR, std::int32_t iColorG, std::int32_t iColorB, std::int32_t iPosX,
    std::int32_t iPosY, std::int32_t iRotation, std::int32_t iSpeed, std::int32_t iCurrentFrame,
    std::int32_t iCounter, const std::string& szType, const std::string& szName, float fAlpha, float fScaleX,
    float fScaleY) {
    auto record = std::make_shared<TGraphicalObject>();
    record->iID = iID;
    record->iColorR = iColorR;
    record->iColorG = iColorG;
    record->iColorB = iColorB;
    record->iPosX = iPosX;
    record->iPosY = iPosY;
    record->iRotation = iRotation;
    record->iSpeed = iSpeed;
    record->iCurrentFrame = iCurrentFrame;
    record->iCounter = iCounter;
    record->szType = szType;
    record->szName = szName;
    record->fAlpha = fAlpha;
    record->fScaleX = fScaleX;
    record->fScaleY = fScaleY;
    // The caller shares ownership of the record through the returned pointer.
    return record;
}
