#!/usr/bin/env python3
"""Writes data/templates/services.json: the services that face outside the game (the news feed,
the promotion instructions, the post texts, the social outcome boxes and the review prompt).
Their addresses are settings of the build, not scene data."""

from text import keyed_field
from datafile import write

# {0} loot, {1} distance in metres, {2} score of the last run.
TWEETS = [
    "Got {0} loot in {1}m, score {2}",
    "My knight ran {1}m through the dungeon of Brevarion and scored {2}!",
    "{0} loot hauled out of the dungeon in one run. Beat {2}!",
]
POSTS = [
    "I ran {1}m through the dungeon of Brevarion, grabbed {0} loot and scored {2}. Can you do better?",
    "Score {2} in Brevarion: {1}m of traps, critters and treasure.",
]


def outside():
    return {"name": "Outside", "components": [
        {"type": "TolvNewsManager", "HoursBetweenNewsChecks": 24},
        {"type": "PromotionManager", **keyed_field("AwardHeader", "promo.awardHeader"),
         **keyed_field("AwardPrefix", "promo.awardPrefix"), **keyed_field("AwardSuffix", "promo.awardSuffix"),
         **keyed_field("CancelText", "general.cancel"), **keyed_field("OkText", "general.ok")},
        {"type": "TweetPile", "Tweets": TWEETS, "Posts": POSTS},
        {"type": "SocialManager", **keyed_field("SuccessHeader", "social.successHeader"),
         **keyed_field("SuccessText", "social.successText"), **keyed_field("FailHeader", "social.failHeader"),
         **keyed_field("FailText", "social.failText"), **keyed_field("CopiedNotice", "social.copied")},
        {"type": "ReviewBegManager", "SessionsUntilBeg": 3, **keyed_field("BegTitle", "review.title"),
         **keyed_field("BegMessage", "review.message"), **keyed_field("NotNowText", "general.notNow"),
         **keyed_field("OkText", "review.ok")},
    ]}


write("templates/services.json", {"templates": {"Prefabs/Services/Outside": outside()}})
