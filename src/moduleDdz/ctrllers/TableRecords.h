#pragma once
// Card and play-type records as the game server and the robot engine write
// them, for the table controller.
#include <vector>

#include "moduleDdz/logics/CCard.h"
#include "moduleDdz/logics/CCardsType.h"
#include "platform/Json.h"

// [{m_nColor, m_nValue, m_nCard_Baovalue}, ...]
Json cardsToJson(const std::vector<CCard>& cards);
// {m_nTypeBomb, m_nTypeNum, m_nTypeValue}; missing fields read as 0.
CCardsType typeFromJson(const Json& record);
// True when two user ids name the same player (numbers and digit texts alike).
bool sameGuid(const Json& a, const Json& b);
// The seat animation of a play's type (25 plane, 26 bomb, 27 straight,
// 28 rocket, 29 chain of pairs), -1 for none.
int playAnimationFor(const CCardsType& type);
