/*
 * Implements the engine test types. Each life-cycle override appends a fixed string to the
 * process-wide FLifecycleLog, either before or after its Super call, so tests can see its order
 * relative to the engine's own steps. UReportingTestSubsystem is created only while its static URL
 * is set. It posts one report from Deinitialize, and the HTTP completion callback records the
 * delivery and the status code. UTriangleTestComponent answers line traces against a single
 * triangle.
 */
#include "EngineTestTypes.h"

#include "Components/SceneComponent.h"
#include "HttpModule.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"

// The log is a function-local static, created on first use. It lives for the whole process and is
// never cleared here, so earlier events remain unless a caller empties the returned array.
TArray<FString>& FLifecycleLog::Events()
{
	static TArray<FString> Log;
	return Log;
}

ULifecycleTestComponent::ULifecycleTestComponent()
{
	// Without this, TickComponent is never scheduled.
	PrimaryComponentTick.bCanEverTick = true;
}

void ULifecycleTestComponent::OnRegister()
{
	Super::OnRegister();
	FLifecycleLog::Record(TEXT("Component.OnRegister"));
}

void ULifecycleTestComponent::BeginPlay()
{
	Super::BeginPlay();
	FLifecycleLog::Record(TEXT("Component.BeginPlay"));
}

void ULifecycleTestComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	FLifecycleLog::Record(FString::Printf(TEXT("Component.EndPlay(%d)"), static_cast<int32>(EndPlayReason)));
	Super::EndPlay(EndPlayReason);
}

void ULifecycleTestComponent::TickComponent(float DeltaTime, ELevelTick TickType,
											FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	FLifecycleLog::Record(TEXT("Component.Tick"));
}

ALifecycleTestActor::ALifecycleTestActor()
{
	PrimaryActorTick.bCanEverTick = true;
	// Both subobjects are created in the constructor. Probe is a plain actor component, so it has
	// no transform and does not attach to Root.
	RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	Probe = CreateDefaultSubobject<ULifecycleTestComponent>(TEXT("Probe"));
}

void ALifecycleTestActor::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	FLifecycleLog::Record(TEXT("Actor.PostInitializeComponents"));
}

void ALifecycleTestActor::BeginPlay()
{
	// The Enter and Leave entries bracket everything Super::BeginPlay triggers, so any component
	// events it causes are logged between them.
	FLifecycleLog::Record(TEXT("Actor.BeginPlay.Enter"));
	Super::BeginPlay();
	FLifecycleLog::Record(TEXT("Actor.BeginPlay.Leave"));
}

void ALifecycleTestActor::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	FLifecycleLog::Record(TEXT("Actor.Tick"));
}

void ALifecycleTestActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	FLifecycleLog::Record(FString::Printf(TEXT("Actor.EndPlay.Enter(%d)"), static_cast<int32>(EndPlayReason)));
	Super::EndPlay(EndPlayReason);
	FLifecycleLog::Record(TEXT("Actor.EndPlay.Leave"));
}

void ALifecycleTestActor::Destroyed()
{
	FLifecycleLog::Record(TEXT("Actor.Destroyed"));
	Super::Destroyed();
}

void ALifecycleTestActor::CountCall()
{
	++Calls;
}

// This override does not call the base, so a timer bound to CountCall on a derived actor
// increments DerivedCalls and leaves Calls at 0.
void ADerivedLifecycleTestActor::CountCall()
{
	++DerivedCalls;
}

void ULifecycleTestSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	FLifecycleLog::Record(TEXT("Subsystem.Initialize"));
}

void ULifecycleTestSubsystem::Deinitialize()
{
	FLifecycleLog::Record(TEXT("Subsystem.Deinitialize"));
	Super::Deinitialize();
}

FString& UReportingTestSubsystem::ReportUrl()
{
	static FString Url;
	return Url;
}

int32& UReportingTestSubsystem::DeliveredStatus()
{
	static int32 Status = 0;
	return Status;
}

bool UReportingTestSubsystem::ShouldCreateSubsystem(UObject*) const
{
	// An empty URL means the subsystem is not created, so no report is sent.
	return !ReportUrl().IsEmpty();
}

void UReportingTestSubsystem::Deinitialize()
{
	// The report is sent before Super::Deinitialize runs.
	SendReport();
	Super::Deinitialize();
}

void UReportingTestSubsystem::SendReport()
{
	if (ReportUrl().IsEmpty())
	{
		return;
	}
	FLifecycleLog::Record(TEXT("Report.Sent"));
	const TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
	Request->SetVerb(TEXT("POST"));
	Request->SetURL(ReportUrl());
	Request->SetContentAsString(TEXT("engagement"));
	Request->OnProcessRequestComplete().BindLambda(
		[](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnected)
		{
			FLifecycleLog::Record(TEXT("Report.Delivered"));
			// The status is the response code when the request connected and a response arrived,
			// for example 200. Otherwise it is -1.
			DeliveredStatus() = bConnected && Response ? Response->GetResponseCode() : -1;
		});
	Request->ProcessRequest();
}

bool URefusingTestSubsystem::ShouldCreateSubsystem(UObject*) const
{
	return false;
}

bool UTriangleTestComponent::LineTraceComponent(FHitResult& OutHit, const FVector Start, const FVector End,
												const FCollisionQueryParams&)
{
	// Moller-Trumbore in world space.
	const FTransform& ToWorld = GetComponentTransform();
	// The corners are moved into world space so they can be compared with the world-space Start
	// and End.
	const FVector A = ToWorld.TransformPosition(Corners[0]);
	const FVector B = ToWorld.TransformPosition(Corners[1]);
	const FVector C = ToWorld.TransformPosition(Corners[2]);
	const FVector Delta = End - Start;
	const FVector EdgeAB = B - A;
	const FVector EdgeAC = C - A;
	const FVector P = Delta ^ EdgeAC;
	const double Determinant = EdgeAB | P;
	// A near-zero determinant means the segment runs parallel to the triangle's plane, or the
	// triangle is degenerate, so there is no single hit.
	if (FMath::Abs(Determinant) < 1e-12)
	{
		return false;
	}
	const FVector FromA = Start - A;
	// U and V are barycentric weights of B and C, and T is the fraction of the way from Start to
	// End. Example: A(0,0,0), B(1,0,0), C(0,1,0), Start(0.25,0.25,1) and End(0.25,0.25,-1) give a
	// determinant of 2, U=0.25, V=0.25 and T=0.5.
	const double U = (FromA | P) / Determinant;
	const FVector Q = FromA ^ EdgeAB;
	const double V = (Delta | Q) / Determinant;
	const double T = (EdgeAC | Q) / Determinant;
	// The trace misses if the point lies outside the triangle or the crossing lies beyond either
	// end of the segment.
	if (U < 0.0 || V < 0.0 || U + V > 1.0 || T < 0.0 || T > 1.0)
	{
		return false;
	}
	OutHit.Time = static_cast<float>(T);
	// Time is the fraction T, while Distance is in world units. In the example above, a segment of
	// length 2 at T=0.5 gives a Distance of 1 at (0.25,0.25,0).
	OutHit.Distance = static_cast<float>(Delta.Size() * T);
	OutHit.Location = Start + Delta * T;
	OutHit.ImpactPoint = OutHit.Location;
	// The normal follows the corner winding and ignores the trace direction; the example triangle
	// gives (0,0,1).
	OutHit.Normal = (EdgeAB ^ EdgeAC).GetSafeNormal();
	OutHit.ImpactNormal = OutHit.Normal;
	OutHit.FaceIndex = 0;
	return true;
}
