/*
 * Checks the default constructor and the CreateGO factory of TGraphicalObject field by field.
 * Fields lists the fifteen values in CreateGO's parameter order, and ExpectFields compares a
 * record against one such row.
 */
#include "graphical_object.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Fields {
    int iID, iColorR, iColorG, iColorB, iPosX, iPosY, iRotation, iSpeed, iCurrentFrame, iCounter;
    std::string szType, szName;
    float fAlpha, fScaleX, fScaleY;
};

// EXPECT rather than ASSERT reports every field that differs, not only the first one.
void ExpectFields(const TGraphicalObject& go, const Fields& f) {
    EXPECT_EQ(go.iID, f.iID);
    EXPECT_EQ(go.iColorR, f.iColorR);
    EXPECT_EQ(go.iColorG, f.iColorG);
    EXPECT_EQ(go.iColorB, f.iColorB);
    EXPECT_EQ(go.iPosX, f.iPosX);
    EXPECT_EQ(go.iPosY, f.iPosY);
    EXPECT_EQ(go.iRotation, f.iRotation);
    EXPECT_EQ(go.iSpeed, f.iSpeed);
    EXPECT_EQ(go.iCurrentFrame, f.iCurrentFrame);
    EXPECT_EQ(go.iCounter, f.iCounter);
    EXPECT_EQ(go.szType, f.szType);
    EXPECT_EQ(go.szName, f.szName);
    EXPECT_EQ(go.fAlpha, f.fAlpha);
    EXPECT_EQ(go.fScaleX, f.fScaleX);
    EXPECT_EQ(go.fScaleY, f.fScaleY);
}

TEST(LovesceneRecord, ConstructorZeroesEveryField) {
    TGraphicalObject go;
    // The braces follow the declaration order of Fields: ten ints, then type and name, then alpha
    // and the two scales.
    ExpectFields(go, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "", "", 0.0f, 0.0f, 0.0f});
}

TEST(LovesceneRecord, CreateGOStoresEachValueInItsOwnField) {
    const Fields cases[] = {
        // every value different, so that two swapped parameters show
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, "a", "b", 0.25f, 0.5f, 0.75f},
        // values beyond the usual ranges are kept as they are
        {-7, 300, -1, 256, 674, -60, 361, -3, 5, -4, "comet", "", 1.5f, -2.0f, 0.0f},
        {0, 250, 36, 187, 106, -60, 360, -1, 1, 0, "heart", "Heart0", 1.0f, 1.0f, 1.0f},
    };
    for (const Fields& f : cases) {
        // The types "a", "comet" and "heart" differ, so the trace names the case that failed.
        SCOPED_TRACE(f.szType);
        auto go = TGraphicalObject::CreateGO(f.iID, f.iColorR, f.iColorG, f.iColorB, f.iPosX, f.iPosY,
                                             f.iRotation, f.iSpeed, f.iCurrentFrame, f.iCounter, f.szType,
                                             f.szName, f.fAlpha, f.fScaleX, f.fScaleY);
        // Stops before ExpectFields dereferences a null result.
        ASSERT_NE(go, nullptr);
        ExpectFields(*go, f);
    }
}

}  // namespace
