# Misused format strings must not build. Each case compiles FormatStringMisuse.cxx with -D<Case> and passes only
# when the compiler names the expected error; the Control case must compile cleanly, so that a broken include path
# cannot pass as a rejected format.

set(VantoroFormatMisuseSource ${CMAKE_CURRENT_LIST_DIR}/FormatStringMisuse.cxx)
set(VantoroFormatMisuseCommand ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -Wall -Wextra -Werror
	"-I$<JOIN:$<TARGET_PROPERTY:Core,INTERFACE_INCLUDE_DIRECTORIES>,$<SEMICOLON>-I>"
	"-D$<JOIN:$<TARGET_PROPERTY:Core,INTERFACE_COMPILE_DEFINITIONS>,$<SEMICOLON>-D>")

add_test(NAME FormatStringCompileFail.Control
	COMMAND ${VantoroFormatMisuseCommand} -DControl ${VantoroFormatMisuseSource}
	COMMAND_EXPAND_LISTS)

set(VantoroFormatMisuseCases
	"FStringForS=FormatError_PercentSNeedsATCHARPointer"
	"AnsiForS=FormatError_PercentSNeedsATCHARPointer"
	"DoubleForD=FormatError_IntegerConversionNeedsAnInteger"
	"Int64ForD=FormatError_IntegerSizeDoesNotMatchLengthModifier"
	"Int32ForLld=FormatError_IntegerSizeDoesNotMatchLengthModifier"
	"IntForF=FormatError_FloatConversionNeedsFloatOrDouble"
	"TooFewArguments=FormatError_TooFewArguments"
	"TooManyArguments=FormatError_TooManyArguments"
	"UnknownConversion=FormatError_MalformedOrUnsupportedConversion"
	"RuntimeFormat=constant expression"
	"LogFStringForS=FormatError_PercentSNeedsATCHARPointer"
	"CheckfFStringForS=FormatError_PercentSNeedsATCHARPointer"
	"EnsureMsgfAnsiForS=FormatError_PercentSNeedsATCHARPointer")

foreach(Case IN LISTS VantoroFormatMisuseCases)
	string(REPLACE "=" ";" CaseParts "${Case}")
	list(GET CaseParts 0 CaseName)
	list(GET CaseParts 1 ExpectedError)
	add_test(NAME FormatStringCompileFail.${CaseName}
		COMMAND ${VantoroFormatMisuseCommand} -D${CaseName} ${VantoroFormatMisuseSource}
		COMMAND_EXPAND_LISTS)
	set_tests_properties(FormatStringCompileFail.${CaseName} PROPERTIES PASS_REGULAR_EXPRESSION "${ExpectedError}")
endforeach()
