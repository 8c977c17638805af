/*
 * Fills one achievement from its authored fields, taking the prerequisite as an identifier only
 * and leaving the GoalPrerequisite pointer untouched.
 */
#include "progression/Achievement.h"

#include "engine/templates/FieldReader.h"

namespace brv {

void Achievement::Read(FieldReader& r) {
    r.String("Identifier", Identifier, "an identifier \"A-1\" to \"A-42\"");
    r.String("IOSIdentifier", IOSIdentifier);
    r.Text("Name", Name);
    r.Text("Description", Description);
    r.Text("PostUnlockDescription", PostUnlockDescription);
    r.String("FacebookPoints", FacebookPoints);
    r.String("SpriteName", SpriteName);
    r.Int("NumberToComplete", NumberToComplete);
    r.Bool("SingleRun", SingleRun);
    r.String("GoalPrerequisite", GoalPrerequisiteID, "an achievement identifier");
    r.Int("ChallengeTier", ChallengeTier);
    r.Bool("ShowProgressInPanel", ShowProgressInPanel);
    // Tested after the reads, on the value now held: 1 passes, while 0 or a negative count is
    // reported through the reader.
    r.Require(NumberToComplete > 0, "NumberToComplete must be at least 1");
}

}  // namespace brv
