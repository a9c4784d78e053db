/*
 * Holds a pointer to the given API; copying and SetAPI only repoint it.
 */
#include "API/GameAPI.h"

GameAPI::GameAPI(API& InApi) : Api(&InApi) {}

GameAPI::~GameAPI() {}

GameAPI& GameAPI::operator=(const GameAPI& Other)
{
	Api = Other.Api;
	return *this;
}

void GameAPI::SetAPI(API& InApi)
{
	Api = &InApi;
}
