/*
 * Defines UMaterial's default constructor and nothing else.
 */
#include "Materials/Material.h"

UMaterial::UMaterial() = default;
