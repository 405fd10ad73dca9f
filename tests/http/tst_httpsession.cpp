#include "http/HttpAddress.h"
#include "http/HttpRound.h"
#include "http/HttpSession.h"
#include "simulator/CertificateAuthority.h"
#include "simulator/ReroutedNetwork.h"
#include "simulator/SimulatedInternet.h"
#include "support/Settles.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <condition_variable>
#include <mutex>

#ifdef __GLIBC__
#include <pthread.h>
#endif

using namespace kelvo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const auto host = u"page.example"_s;
const auto userAgent = "Kelvo/1.0 (macOS status watcher)"_ba;

/// Limits that no test reaches by accident. A test lowers only the limit that it is about.
constexpr HttpLimits roomy{
    .idleTimeout = 20s, .totalDeadline = 20s, .maximumKeptSize = 1024 * 1024, .maximumDiscardedSize = 2 * 1024 * 1024};

QUrl page(const QString &path = u"/"_s)
{
    return QUrl(u"https://"_s + host + path);
}

/// A reply that provides a body, never finishes, and ignores abort().
class StubbornReply : public QNetworkReply
{
public:
    /// The number of replies that were destroyed while they emitted a signal.
    static inline int destroyedBySlots = 0;

    StubbornReply(const QByteArray &body, QObject *parent)
        : QNetworkReply(parent)
        , body_(body)
    {
        open(QIODevice::ReadOnly);
        if (!body.isEmpty()) {
            QMetaObject::invokeMethod(this, &StubbornReply::provideBody, Qt::QueuedConnection);
        }
    }
    ~StubbornReply() override { destroyedBySlots += *isEmitting_ ? 1 : 0; }

    void abort() override { }
    qint64 bytesAvailable() const override { return body_.size() + QNetworkReply::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maximumSize) override
    {
        const auto size = std::min<qint64>(maximumSize, body_.size());
        std::copy_n(body_.constData(), size, data);
        body_.remove(0, size);
        return size;
    }

    template<typename Signal>
    void emitGuarded(Signal signal)
    {
        const auto isEmitting = isEmitting_; // a slot may destroy this object
        *isEmitting = true;
        (this->*signal)();
        *isEmitting = false;
    }

private:
    void provideBody() { emitGuarded(&QNetworkReply::readyRead); }

    QByteArray body_;
    std::shared_ptr<bool> isEmitting_ = std::make_shared<bool>(false);
};

class StubbornNetwork : public QNetworkAccessManager
{
public:
    explicit StubbornNetwork(QByteArray body = {})
        : body_(std::move(body))
    {
        setProxy(QNetworkProxy::NoProxy); // so that no route is looked up
    }

protected:
    QNetworkReply *createRequest(Operation, const QNetworkRequest &, QIODevice *) override
    {
        return new StubbornReply(body_, this);
    }

private:
    QByteArray body_;
};

/// A reply with the status 200 that ends at once.
class PromptReply : public StubbornReply
{
public:
    explicit PromptReply(QObject *parent)
        : StubbornReply({}, parent)
    {
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
        QMetaObject::invokeMethod(this, [this] { end(); }, Qt::QueuedConnection);
    }

private:
    void end()
    {
        setFinished(true);
        emitGuarded(&QNetworkReply::finished);
    }
};

class PromptNetwork : public StubbornNetwork
{
protected:
    QNetworkReply *createRequest(Operation, const QNetworkRequest &, QIODevice *) override
    {
        return new PromptReply(this);
    }
};

/// A network to the simulated internet that remembers its replies.
class RememberingNetwork : public ReroutedNetwork
{
public:
    using Replies = QList<QPointer<QNetworkReply>>;

    RememberingNetwork(const SimulatedInternet &internet, Replies &replies)
        : ReroutedNetwork(internet)
        , replies_(replies)
    {
    }

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request, QIODevice *outgoing) override
    {
        auto *reply = ReroutedNetwork::createRequest(operation, request, outgoing);
        replies_.append(reply);
        return reply;
    }

private:
    Replies &replies_;
};

/// A network that remembers the body of the last request.
class BodyRememberingNetwork : public ReroutedNetwork
{
public:
    BodyRememberingNetwork(const SimulatedInternet &internet, QPointer<QIODevice> &body)
        : ReroutedNetwork(internet)
        , body_(body)
    {
    }

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request, QIODevice *outgoing) override
    {
        body_ = outgoing;
        return ReroutedNetwork::createRequest(operation, request, outgoing);
    }

private:
    QPointer<QIODevice> &body_;
};

/// A reply that is given up before its request is sent, as when the connection breaks that the request waits for.
class GivenUpReply : public StubbornReply
{
public:
    explicit GivenUpReply(QObject *parent)
        : StubbornReply({}, parent)
    {
        QMetaObject::invokeMethod(this, [this] { end(); }, Qt::QueuedConnection);
    }

private:
    void end()
    {
        setError(RemoteHostClosedError, {});
        Q_EMIT errorOccurred(RemoteHostClosedError);
    }
};

class GivingUpNetwork : public StubbornNetwork
{
public:
    using Replies = RememberingNetwork::Replies;

    explicit GivingUpNetwork(Replies &replies)
        : replies_(replies)
    {
    }

protected:
    QNetworkReply *createRequest(Operation, const QNetworkRequest &, QIODevice *) override
    {
        auto *reply = new GivenUpReply(this);
        replies_.append(reply);
        return reply;
    }

private:
    Replies &replies_;
};

/// Gives up the second request, and sends the others.
class SecondGivenUpNetwork : public ReroutedNetwork
{
public:
    using ReroutedNetwork::ReroutedNetwork;

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request, QIODevice *outgoing) override
    {
        return ++requests_ == 2 ? new GivenUpReply(this) : ReroutedNetwork::createRequest(operation, request, outgoing);
    }

private:
    int requests_ = 0;
};

/// Replaces the route lookup of the system.
struct Lookups
{
    /// The network for a session that uses these lookups.
    HttpNetwork network()
    {
        return {.lookUpRoute = [this](const QUrl &origin) { return lookUp(origin); }};
    }
    std::optional<HttpRoute> lookUp(const QUrl &origin)
    {
        std::unique_lock lock(mutex);
        asked.append(origin);
        wasOffThread = wasOffThread && QThread::currentThread() != QCoreApplication::instance()->thread();
        if (hangs.contains(origin.host())) {
            ++hanging;
            released.wait(lock, [this] { return isReleased; });
            --hanging;
        }
        return routes.size() > 1 ? routes.takeFirst() : routes.constFirst();
    }
    void release()
    {
        const std::lock_guard lock(mutex);
        isReleased = true;
        released.notify_all();
    }
    template<typename Value>
    Value get(Value Lookups::*field)
    {
        const std::lock_guard lock(mutex);
        return this->*field;
    }

    std::mutex mutex;
    std::condition_variable released;
    bool isReleased = false;
    QStringList hangs;
    QList<std::optional<HttpRoute>> routes{
        HttpRoute{QNetworkProxy::NoProxy}}; ///< given one after the other; the last is repeated
    QList<QUrl> asked;
    int hanging = 0;
    bool wasOffThread = true;
};

#ifdef __GLIBC__
/// Lets the system refuse every new thread: its stack does not fit into the memory of a process.
class StacksLargerThanMemory
{
public:
    StacksLargerThanMemory()
    {
        pthread_attr_t attributes{};
        ::pthread_getattr_default_np(&attributes);
        ::pthread_attr_getstacksize(&attributes, &usualSize_);
        ::pthread_attr_destroy(&attributes);
        setSize(std::size_t{1} << 47);
    }
    ~StacksLargerThanMemory() { setSize(usualSize_); }
    StacksLargerThanMemory(const StacksLargerThanMemory &) = delete;
    StacksLargerThanMemory &operator=(const StacksLargerThanMemory &) = delete;

private:
    static void setSize(std::size_t size)
    {
        pthread_attr_t attributes{};
        ::pthread_attr_init(&attributes);
        ::pthread_attr_setstacksize(&attributes, size);
        if (::pthread_setattr_default_np(&attributes) != 0) {
            qFatal("Cannot set the size of stacks");
        }
        ::pthread_attr_destroy(&attributes);
    }

    std::size_t usualSize_ = 0;
};
#endif

} // namespace

class HttpSessionTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<HttpSession> makeSession(HttpLimits limits = roomy, QByteArray agent = userAgent)
    {
        const auto makeManager = [this] { return std::make_unique<ReroutedNetwork>(*internet_); };
        return std::make_unique<HttpSession>(HttpNetwork{makeManager}, limits, std::move(agent));
    }
    HttpNetwork tlsNetwork(const QSslConfiguration &configuration)
    {
        return {[this, configuration] { return std::make_unique<ReroutedNetwork>(*internet_, configuration); }};
    }
    std::unique_ptr<HttpSession> makeTlsSession(HttpLimits limits = roomy)
    {
        return std::make_unique<HttpSession>(tlsNetwork(authority_->clientConfiguration()), limits, userAgent);
    }
    /// Waits for the response to a request. Returns the status -1 when the transfer does not end.
    HttpResponse fetch(HttpSession &session, const QUrl &url)
    {
        const auto future = session.get(url);
        return settles(future) ? future.result() : HttpResponse{.status = -1, .body = "never settled"_ba};
    }
    /// Sends this many requests at once. Returns how many had no answer, or -1 when one never settled.
    int failuresOf(int count, HttpSession &session, const QUrl &url)
    {
        QList<QFuture<HttpResponse>> futures;
        for (int request = 0; request < count; ++request) {
            futures.append(session.get(url));
        }
        int failures = 0;
        for (const auto &future : std::as_const(futures)) {
            if (!settles(future)) {
                return -1;
            }
            failures += future.result().status ? 0 : 1;
        }
        return failures;
    }
    HttpResponse fetch(const QUrl &url = page(), HttpLimits limits = roomy)
    {
        const auto session = makeSession(limits);
        return fetch(*session, url);
    }

    QTemporaryDir home_;
    std::unique_ptr<CertificateAuthority> authority_;
    std::unique_ptr<SimulatedInternet> internet_;

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void noThreadIsLeftBehindBeforeTheFirstRequest();
    void everyStatusCodeIsAResponse_data();
    void everyStatusCodeIsAResponse();
    void aProvisionalResponseIsSkipped();
    void aProvisionalResponseIsNeverTheAnswer_data();
    void aProvisionalResponseIsNeverTheAnswer();
    void theBodyOfAnErrorResponseIsKept();
    void aDiscardedBodyIsEmpty();
    void aGzippedBodyIsDecoded();
    void aChunkedBodyIsComplete();
    void aBodyOfAnyContentTypeIsReturnedUnchanged();

    void aRedirectIsFollowedToTheFinalResponse_data();
    void aRedirectIsFollowedToTheFinalResponse();
    void aRedirectMayUpgradeToHttps();
    void aRedirectWithoutAUsableTargetIsAFailure_data();
    void aRedirectWithoutAUsableTargetIsAFailure();
    void aRedirectFromHttpsToHttpIsRefused();
    void aChainOfRedirectsHasALimit_data();
    void aChainOfRedirectsHasALimit();
    void theBodyOfARedirectIsForgotten();

    void aBrokenTransferIsAFailure_data();
    void aBrokenTransferIsAFailure();
    void requestsThatWaitForABrokenConnectionFailAtOnce_data();
    void requestsThatWaitForABrokenConnectionFailAtOnce();
    void aBrokenConnectionFailsOnlyItsOwnRequest_data();
    void aBrokenConnectionFailsOnlyItsOwnRequest();
    void aRequestWaitsForASecondConnectionOnly();
    void aTruncatedCompressedBodyWithAContentLengthIsReturnedTruncated();
    void aRefusedConnectionIsAFailure();
    void anUnknownHostIsAFailure();

    void silenceEndsAtTheIdleTimeout();
    void aStalledBodyEndsAtTheIdleTimeout();
    void anUnansweredHandshakeEndsAtTheIdleTimeout();
    void aDrippingBodyOutlivesTheIdleTimeoutAndEndsAtTheDeadline();
    void aSlowResponseWithinTheDeadlineIsKept();
    void theDeadlineIncludesRedirects();
    void theDeadlineEndsAReplyThatNeverFinishes();
    void theCapEndsAReplyThatNeverFinishes();

    void anEndlessBodyEndsAtTheCap_data();
    void anEndlessBodyEndsAtTheCap();
    void aBodyOfExactlyTheCapIsKept();
    void withoutOtherLimitsABodyHasTheUsualOnes_data();
    void withoutOtherLimitsABodyHasTheUsualOnes();
    void aByteBeyondTheCapIsAFailure();
    void aSmallBodyMayHaveAnyCompressionRatio();
    void aLargeCompressedBodyIsComplete_data();
    void aLargeCompressedBodyIsComplete();
    void aCompressionBombFailsAtOnce_data();
    void aCompressionBombFailsAtOnce();
    void aDiscardedBodyIsNotDecompressed();
    void theNetworkLayerBuffersLittle();

    void theUserAgentIsSentAsGiven();
    void anEmptyUserAgentSendsTheDefaultOfTheNetworkLayer();
    void aGetHasNoBodyAndNoConditions();
    void noResponseComesFromACache();
    void everyGetForbidsACachedResponse();
    void cookiesAreNeitherKeptNorSent();
    void nothingIsWrittenToDisk();
    void aPostSendsItsJson();
    void aLongPostIsSentWhole();
    void aPostFreesItsBody();
    void aPostWithoutJsonHasNoBody();
    void aPostWhoseConnectionBreaksIsNotSentAgain();
    void aPostWhoseResponseIsTruncatedIsNotSentAgain();
    void aPostLeavesNoConnectionOpen();
    void aRedirectedPostIsFollowedWithAGetOrFails_data();
    void aRedirectedPostIsFollowedWithAGetOrFails();

    void addressesThatAreNotHttpFailAtOnceWithoutARequest_data();
    void addressesThatAreNotHttpFailAtOnceWithoutARequest();

    void aHangingRequestDoesNotDelayOthers();
    void destroyingTheSessionCancelsPendingRequests();
    void pendingRequestsAreCancelledBeforeTheSessionIsGone();
    void theSessionMayBeDestroyedByAContinuation();
    void aContinuationMayDestroyTheSessionAfterABodyOverTheCap();
    void aContinuationMayDestroyTheSessionAfterAResponse();
    void nothingOfARequestRemainsAfterItsEnd();
    void aConnectionIsClosedWhenItsRequestFails();
    void connectionsAreClosedWhenTheLastRequestOfTheirRoundHasEnded();
    void aRoundNeverReusesAConnectionOfAnEarlierOne();
    void nothingRunsBetweenRounds();
    void http2IsNotOffered();
    void abortedRequestsFailAtOnce();
    void requestsAfterAnAbortUseNewConnections();
    void aRequestThatWasGivenUpIsSentOnceMore();
    void aRequestThatWasGivenUpAfterARedirectIsSentOnceMore();
    void anAbortedRequestIsNotSentAgain();
    void aContinuationMayDestroyTheSessionWhileItAborts();

    void theRouteIsLookedUpForTheOriginOnlyAndOnAnotherThread();
    void anOriginHasNoDefaultPort();
    void aRoundLooksUpARouteOnce();
    void aRedirectToTheSameOriginUsesTheKnownRoute();
    void aRequestUsesTheRouteThatWasFound();
    void aRequestWithoutARouteIsNotSent();
    void aLookupThatCannotBeginIsAFailure();
    void theRouteToARedirectTargetIsLookedUpToo();
    void aHangingLookupEndsAtTheIdleTimeout();
    void hangingLookupsDoNotAccumulate();
    void aWithdrawnRequestForARouteStartsNoLookup();
    void aRoundThatEndsStartsNoLookup();
    void anAbortedRequestStartsNoLookup();
    void requestsAfterAnAbortLookTheirRouteUpAgain();
    void theSessionMayBeDestroyedDuringALookup();

    void tlsWorksThroughAProxy();
    void anUntrustedCertificateIsAFailure();
    void aCertificateForAnotherHostIsAFailure();
    void aRefusalByTheProxyIsAFailure_data();
    void aRefusalByTheProxyIsAFailure();
    void aProxyThatClosesInsteadOfAnsweringEndsAtTheIdleTimeout();
};

void HttpSessionTest::initTestCase()
{
    for (const char *variable : {"HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
        qputenv(variable, home_.path().toLocal8Bit());
    }
    authority_ = CertificateAuthority::make(SimulatedInternet::hosts() << host);
    QVERIFY(authority_);
}

/// Runs first, because the answer is one for the process.
void HttpSessionTest::noThreadIsLeftBehindBeforeTheFirstRequest()
{
    Lookups lookups;
    const HttpSession session(lookups.network(), roomy);
    QVERIFY(!RouteFinder::mayHaveLeftThreadsBehind());
}

void HttpSessionTest::init()
{
    internet_ = std::make_unique<SimulatedInternet>();
    internet_->setCertificate(authority_->certificate(), authority_->privateKey());
    internet_->respond(host, {}, SimulatedResponse::ofStatus(200));
}

void HttpSessionTest::cleanup()
{
    internet_.reset();
}

void HttpSessionTest::everyStatusCodeIsAResponse_data()
{
    QTest::addColumn<SimulatedResponse>("response");
    QTest::addColumn<int>("status");

    for (const int status : {101, 200, 201, 202, 204, 206, 299, 300, 304, 400, 403, 404, 405, 406, 408,
                             409, 410, 418, 422, 429, 451, 499, 500, 501, 502, 503, 504, 520, 599}) {
        QTest::addRow("%d", status) << SimulatedResponse::ofStatus(status) << status;
    }
    for (const int status : {301, 302, 303, 307, 308}) {
        QTest::addRow("%d without a location", status) << SimulatedResponse::ofStatus(status) << status;
    }
    QTest::addRow("401 without a challenge") << SimulatedResponse::ofStatus(401) << 401;
    for (const char *challenge : {"Basic realm=\"API\"", "Bearer realm=\"API\"", "Digest realm=\"a\", nonce=\"b\"",
                                  "Negotiate", "NTLM", "nonsense"}) {
        QTest::addRow("401 with the challenge %s", challenge)
            << SimulatedResponse::ofStatus(401).with("WWW-Authenticate"_ba, challenge) << 401;
    }
    QTest::addRow("407 without a challenge") << SimulatedResponse::ofStatus(407) << 407;
    QTest::addRow("407 with a challenge")
        << SimulatedResponse::ofStatus(407).with("Proxy-Authenticate"_ba, "Basic realm=\"x\""_ba) << 407;
}

void HttpSessionTest::everyStatusCodeIsAResponse()
{
    QFETCH(const SimulatedResponse, response);
    QFETCH(const int, status);
    internet_->respond(host, {}, response);

    QCOMPARE(fetch().status, status);

    const auto tls = makeTlsSession();
    QCOMPARE(fetch(*tls, page()).status, status);
}

void HttpSessionTest::aProvisionalResponseIsSkipped()
{
    internet_->respond(host, {}, SimulatedResponse::json("{}"_ba).afterProvisional(100));
    const HttpResponse response = fetch();
    QCOMPARE(response.status, 200);
    QCOMPARE(response.body, "{}"_ba);
}

void HttpSessionTest::aProvisionalResponseIsNeverTheAnswer_data()
{
    QTest::addColumn<int>("provisional");
    for (const int status : {102, 103, 199}) {
        QTest::addRow("%d", status) << status;
    }
}

/// Qt 6.4 takes the provisional response for the answer, so what the server meant is unknown. Qt 6.8 waits for the answer.
void HttpSessionTest::aProvisionalResponseIsNeverTheAnswer()
{
    QFETCH(const int, provisional);
    internet_->respond(host, {}, SimulatedResponse::json("{}"_ba, 503).afterProvisional(provisional));
    const auto status = fetch().status;
    QVERIFY2(!status || status == 503, qPrintable(QString::number(*status)));
    const auto session = makeSession();
    for (const auto &future : {session->getDiscardingBody(page()), session->postJson(page(), "{}"_ba)}) {
        QVERIFY(settles(future));
        QCOMPARE(future.result().status, status);
    }
}

void HttpSessionTest::theBodyOfAnErrorResponseIsKept()
{
    for (const int status : {400, 401, 403, 404, 429, 500, 502, 503}) {
        internet_->respond(host, {}, SimulatedResponse::json("{\"a\":1}"_ba, status));
        const HttpResponse response = fetch();
        QCOMPARE(response.status, status);
        QCOMPARE(response.body, "{\"a\":1}"_ba);
    }
}

void HttpSessionTest::aDiscardedBodyIsEmpty()
{
    internet_->respond(host, {}, SimulatedResponse::html(QByteArray(500'000, 'x')));
    const auto session = makeSession();
    const auto future = session->getDiscardingBody(page());
    QVERIFY(settles(future));
    QCOMPARE(future.result().status, 200);
    QCOMPARE(future.result().body, QByteArray());
}

void HttpSessionTest::aGzippedBodyIsDecoded()
{
    const QByteArray body = internet_->document(StatusPage::Claude).toJson();
    internet_->respond(host, {}, SimulatedResponse::json(body).gzipped());
    QCOMPARE(fetch().body, body);
    QVERIFY(internet_->requests().constLast().header("Accept-Encoding"_ba).contains("gzip"));
}

void HttpSessionTest::aChunkedBodyIsComplete()
{
    const QByteArray body = internet_->document(StatusPage::Claude).toJson();
    internet_->respond(host, {}, SimulatedResponse::json(body).inChunks());
    QCOMPARE(fetch().body, body);
}

void HttpSessionTest::aBodyOfAnyContentTypeIsReturnedUnchanged()
{
    internet_->respond(host, {}, SimulatedResponse::html("<html>Sign in to this network</html>"_ba));
    QCOMPARE(fetch().body, "<html>Sign in to this network</html>"_ba);
    internet_->respond(host, {}, SimulatedResponse::json(QByteArray("\0\xff\xfe", 3)));
    QCOMPARE(fetch().body, QByteArray("\0\xff\xfe", 3));
}

void HttpSessionTest::aRedirectIsFollowedToTheFinalResponse_data()
{
    QTest::addColumn<int>("redirectStatus");
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<int>("finalStatus");
    for (const int redirect : {301, 302, 303, 307, 308}) {
        for (const int final : {200, 401, 404, 503}) {
            QTest::addRow("%d to an absolute address that answers %d", redirect, final)
                << redirect << "https://claude.ai/login"_ba << final;
        }
    }
    QTest::addRow("302 to a path") << 302 << "/next"_ba << 200;
}

void HttpSessionTest::aRedirectIsFollowedToTheFinalResponse()
{
    QFETCH(const int, redirectStatus);
    QFETCH(const QByteArray, location);
    QFETCH(const int, finalStatus);
    internet_->respond(host, "/"_ba, SimulatedResponse::redirect(location, redirectStatus));
    internet_->respond(host, "/next"_ba, SimulatedResponse::json("\"there\""_ba, finalStatus));
    internet_->respond(u"claude.ai"_s, "/login"_ba, SimulatedResponse::json("\"there\""_ba, finalStatus));

    const HttpResponse response = fetch();
    QCOMPARE(response.status, finalStatus);
    QCOMPARE(response.body, "\"there\""_ba);
    QCOMPARE(internet_->requests().size(), 2);
    QCOMPARE(internet_->requests().constFirst().host, host);
    QCOMPARE(internet_->requests().constLast().url(), page().resolved(QUrl(QString::fromLatin1(location))));
    QCOMPARE(internet_->requests().constLast().header("User-Agent"_ba), userAgent);
}

void HttpSessionTest::aRedirectMayUpgradeToHttps()
{
    internet_->respond(host, "/old"_ba, SimulatedResponse::redirect("https://claude.ai/login"_ba));
    const auto session = makeTlsSession();
    QCOMPARE(fetch(*session, QUrl(u"http://page.example/old"_s)).status, 200);
    QCOMPARE(internet_->requests().constFirst().scheme, u"http"_s);
    QCOMPARE(internet_->requests().constLast().scheme, u"https"_s);
}

void HttpSessionTest::aRedirectWithoutAUsableTargetIsAFailure_data()
{
    QTest::addColumn<QByteArray>("location");
    QTest::addRow("to itself, for ever") << "/"_ba;
    QTest::addRow("to a host that is dead") << "https://dead.example/"_ba;
    QTest::addRow("to file:") << "file:///etc/hostname"_ba;
    QTest::addRow("to ftp:") << "ftp://claude.ai/"_ba;
    QTest::addRow("to data:") << "data:text/plain,hello"_ba;
    QTest::addRow("to qrc:") << "qrc:/hello"_ba;
    QTest::addRow("to javascript:") << "javascript:1"_ba;
    QTest::addRow("to no address") << "https://[::1/"_ba;
}

void HttpSessionTest::aRedirectWithoutAUsableTargetIsAFailure()
{
    QFETCH(const QByteArray, location);
    internet_->respond(host, {}, SimulatedResponse::redirect(location));

    const HttpResponse plain = fetch();
    QCOMPARE(plain.status, std::nullopt);
    QCOMPARE(plain.body, QByteArray());

    const auto tls = makeTlsSession();
    QCOMPARE(fetch(*tls, page()).status, std::nullopt);
}

void HttpSessionTest::aRedirectFromHttpsToHttpIsRefused()
{
    internet_->respond(host, {}, SimulatedResponse::redirect("http://claude.ai/login"_ba));
    const auto session = makeTlsSession();
    QCOMPARE(fetch(*session, page()).status, std::nullopt);
    QCOMPARE(internet_->requestsTo(u"claude.ai"_s).size(), 0);
}

void HttpSessionTest::aChainOfRedirectsHasALimit_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("isFollowed");
    QTest::newRow("19") << 19 << true;
    QTest::newRow("20") << 20 << true;
    QTest::newRow("21") << 21 << false;
}

void HttpSessionTest::aChainOfRedirectsHasALimit()
{
    QFETCH(const int, length);
    QFETCH(const bool, isFollowed);
    for (int step = 0; step < length; ++step) {
        internet_->respond(host, "/" + QByteArray::number(step),
                           SimulatedResponse::redirect("/" + QByteArray::number(step + 1)));
    }
    internet_->respond(host, "/" + QByteArray::number(length), SimulatedResponse::json("\"there\""_ba));
    const HttpResponse response = fetch(page(u"/0"_s));
    QCOMPARE(response.status, isFollowed ? std::optional(200) : std::nullopt);
    QCOMPARE(response.body, isFollowed ? "\"there\""_ba : QByteArray());
    // The request and twenty redirects.
    QCOMPARE(internet_->requests().size(), std::min(length, 20) + 1);
}

void HttpSessionTest::theBodyOfARedirectIsForgotten()
{
    const HttpLimits limits{.idleTimeout = 20s, .maximumKeptSize = 100};
    auto redirect = SimulatedResponse::redirect("/next"_ba);
    redirect.body = QByteArray(60, 'x');
    internet_->respond(host, "/"_ba, redirect);
    internet_->respond(host, "/next"_ba, SimulatedResponse::json(QByteArray(60, 'y')));
    QCOMPARE(fetch(page(), limits).body, QByteArray(60, 'y'));
    internet_->respond(host, "/next"_ba, SimulatedResponse::json({}));
    const HttpResponse response = fetch(page(), limits);
    QCOMPARE(response.status, 200);
    QCOMPARE(response.body, QByteArray());
}

void HttpSessionTest::aBrokenTransferIsAFailure_data()
{
    QTest::addColumn<SimulatedResponse>("response");
    QTest::addColumn<bool>("isBrokenOnTheWire");
    const QByteArray body(100'000, ' ');
    QTest::addRow("closed at once") << SimulatedResponse::closeAtOnce() << true;
    QTest::addRow("a 200 cut off") << SimulatedResponse::truncated(body) << true;
    QTest::addRow("a chunked 200 cut off") << SimulatedResponse::truncated(body).inChunks() << true;
    QByteArray noise;
    for (quint32 i = 0; i < 10'000; ++i) {
        noise += QByteArray::number(i * 2654435761u);
    }
    QTest::addRow("a chunked compressed 200 cut off")
        << SimulatedResponse::truncated(noise).gzipped().inChunks() << true;
    QTest::addRow("a 404 cut off") << SimulatedResponse::truncated(body, 404) << true;
    QTest::addRow("a 503 cut off") << SimulatedResponse::truncated(body, 503) << true;
    QTest::addRow("a chunked 503 cut off") << SimulatedResponse::truncated(body, 503).inChunks() << true;
    QTest::addRow("compressed in name only")
        << SimulatedResponse::json(QByteArray(1000, 'x')).with("Content-Encoding"_ba, "gzip"_ba) << false;
}

void HttpSessionTest::aBrokenTransferIsAFailure()
{
    QFETCH(const SimulatedResponse, response);
    QFETCH(const bool, isBrokenOnTheWire);
    internet_->respond(host, {}, response);

    const HttpResponse plain = fetch();
    QCOMPARE(plain.status, std::nullopt);
    QCOMPARE(plain.body, QByteArray());

    const auto tls = makeTlsSession();
    QCOMPARE(fetch(*tls, page()).status, std::nullopt);

    const auto session = makeSession();
    const auto discarding = session->getDiscardingBody(page());
    QVERIFY(settles(discarding));
    QCOMPARE(discarding.result().status, isBrokenOnTheWire ? std::nullopt : std::optional(200));
}

void HttpSessionTest::requestsThatWaitForABrokenConnectionFailAtOnce_data()
{
    QTest::addColumn<SimulatedResponse>("response");
    QTest::addRow("closed at once") << SimulatedResponse::closeAtOnce();
    QTest::addRow("cut off") << SimulatedResponse::truncated(QByteArray(100'000, ' '));
}

/// There are more requests than connections to a host. The network layer repeats some of them, and gives up those that wait.
void HttpSessionTest::requestsThatWaitForABrokenConnectionFailAtOnce()
{
    QFETCH(const SimulatedResponse, response);
    internet_->respond(host, {}, response);
    const auto session = makeTlsSession();
    QCOMPARE(failuresOf(10, *session, page()), 10);
}

void HttpSessionTest::aBrokenConnectionFailsOnlyItsOwnRequest_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("requestsOfEach");
    QTest::addRow("of a page") << u"/"_s << 1;
    QTest::addRow("of the target of a redirect") << u"/old"_s << 2;
}

/// There are more requests than connections to a host. The network layer gives up those that wait when a connection breaks.
void HttpSessionTest::aBrokenConnectionFailsOnlyItsOwnRequest()
{
    QFETCH(const QString, path);
    QFETCH(const int, requestsOfEach);
    internet_->respond(host, "/old"_ba, SimulatedResponse::redirect("/"_ba));
    internet_->respondInTurn(
        host, "/"_ba, {SimulatedResponse::truncated(QByteArray(100'000, ' ')), SimulatedResponse::ofStatus(200)});
    const auto session = makeTlsSession();
    constexpr int count = 10;
    QCOMPARE(failuresOf(count, *session, page(path)), 1);
    QCOMPARE(internet_->requests().size(), requestsOfEach * count);
}

/// With every connection broken, some requests wait for a connection twice, and are never sent.
void HttpSessionTest::aRequestWaitsForASecondConnectionOnly()
{
    internet_->respond(host, {}, SimulatedResponse::truncated(QByteArray(100'000, ' ')));
    const auto session = makeTlsSession();
    constexpr int count = 40;
    QCOMPARE(failuresOf(count, *session, page()), count);
    QVERIFY(internet_->requests().size() < count);
}

/// The network layer does not report this failure. The test documents the behaviour for callers that read a body.
void HttpSessionTest::aTruncatedCompressedBodyWithAContentLengthIsReturnedTruncated()
{
    const QByteArray body = internet_->document(StatusPage::Claude).toJson();
    internet_->respond(host, {}, SimulatedResponse::truncated(body).gzipped());
    const HttpResponse response = fetch();
    QCOMPARE(response.status, 200);
    QVERIFY(response.body.size() < body.size());
    QVERIFY(body.startsWith(response.body));
}

void HttpSessionTest::aRefusedConnectionIsAFailure()
{
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const QString address = u"http://127.0.0.1:%1/"_s.arg(closed.serverPort());
    closed.close();

    HttpSession session({}, roomy);
    QCOMPARE(fetch(session, QUrl(address)).status, std::nullopt);

    // The status attribute of the reply is 302 here, although the target did not answer.
    internet_->respond(u"127.0.0.1"_s, "/gone"_ba, SimulatedResponse::redirect(address.toLatin1()));
    const QUrl gone(u"http://127.0.0.1:%1/gone"_s.arg(internet_->port()));
    QCOMPARE(fetch(session, gone).status, std::nullopt);
    QVERIFY(!internet_->requests().isEmpty());
}

void HttpSessionTest::anUnknownHostIsAFailure()
{
    HttpSession session({}, {.idleTimeout = 5s});
    QCOMPARE(fetch(session, QUrl(u"http://no-such-host.invalid/"_s)).status, std::nullopt);
}

void HttpSessionTest::silenceEndsAtTheIdleTimeout()
{
    internet_->respond(host, {}, SimulatedResponse::silence());
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(fetch(page(), {.idleTimeout = 100ms, .totalDeadline = 60s}).status, std::nullopt);
    QVERIFY(std::chrono::milliseconds(timer.elapsed()) >= 90ms);
    QCOMPARE(internet_->requests().size(), 1);
}

void HttpSessionTest::aStalledBodyEndsAtTheIdleTimeout()
{
    internet_->respond(host, {}, SimulatedResponse::stall(QByteArray(1000, ' ')));
    QCOMPARE(fetch(page(), {.idleTimeout = 100ms, .totalDeadline = 60s}).status, std::nullopt);
}

void HttpSessionTest::anUnansweredHandshakeEndsAtTheIdleTimeout()
{
    QTcpServer mute;
    QVERIFY(mute.listen(QHostAddress::LocalHost));
    HttpSession session({}, {.idleTimeout = 100ms, .totalDeadline = 60s});
    QCOMPARE(fetch(session, QUrl(u"https://127.0.0.1:%1/"_s.arg(mute.serverPort()))).status, std::nullopt);
    QVERIFY(mute.hasPendingConnections());
}

void HttpSessionTest::aDrippingBodyOutlivesTheIdleTimeoutAndEndsAtTheDeadline()
{
    internet_->respond(host, {}, SimulatedResponse::drip(QByteArray(100'000, ' '), 10ms));
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(fetch(page(), {.idleTimeout = 300ms, .totalDeadline = 900ms}).status, std::nullopt);
    // A coarse timer may fire five per cent early.
    QVERIFY(std::chrono::milliseconds(timer.elapsed()) >= 850ms);
}

void HttpSessionTest::aSlowResponseWithinTheDeadlineIsKept()
{
    const auto body = "[1,2,3,4,5,6,7,8,9,10]"_ba;
    internet_->respond(host, {}, SimulatedResponse::drip(body, 20ms).after(100ms));
    const HttpResponse response = fetch(page(), {.idleTimeout = 5s, .totalDeadline = 20s});
    QCOMPARE(response.status, 200);
    QCOMPARE(response.body, body);
}

void HttpSessionTest::theDeadlineIncludesRedirects()
{
    internet_->respond(host, {}, SimulatedResponse::redirect("/"_ba).after(100ms));
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(fetch(page(), {.idleTimeout = 10s, .totalDeadline = 500ms}).status, std::nullopt);
    QVERIFY(std::chrono::milliseconds(timer.elapsed()) < 10s);
    QVERIFY(internet_->requests().size() > 1);
    QVERIFY(internet_->requests().size() < 20);
}

void HttpSessionTest::theDeadlineEndsAReplyThatNeverFinishes()
{
    HttpSession session({[] { return std::make_unique<StubbornNetwork>(); }},
                        {.idleTimeout = 50ms, .totalDeadline = 200ms});
    QCOMPARE(fetch(session, page()).status, std::nullopt);
}

void HttpSessionTest::theCapEndsAReplyThatNeverFinishes()
{
    HttpSession session({[] { return std::make_unique<StubbornNetwork>(QByteArray(2000, ' ')); }},
                        {.idleTimeout = 20s, .totalDeadline = 20s, .maximumKeptSize = 1000});
    QCOMPARE(fetch(session, page()).status, std::nullopt);
}

void HttpSessionTest::anEndlessBodyEndsAtTheCap_data()
{
    QTest::addColumn<bool>("discard");
    QTest::addRow("kept") << false;
    QTest::addRow("discarded") << true;
}

void HttpSessionTest::anEndlessBodyEndsAtTheCap()
{
    QFETCH(const bool, discard);
    internet_->respond(host, {}, SimulatedResponse::endless(QByteArray(10'000, ' ')));
    const auto session = makeSession();
    const auto future = discard ? session->getDiscardingBody(page()) : session->get(page());
    QVERIFY(settles(future));
    QCOMPARE(future.result().status, std::nullopt);
    QCOMPARE(future.result().body, QByteArray());
}

void HttpSessionTest::aBodyOfExactlyTheCapIsKept()
{
    const QByteArray body(300'000, 'x');
    internet_->respond(host, {}, SimulatedResponse::json(body));
    QCOMPARE(fetch(page(), {.idleTimeout = 20s, .maximumKeptSize = body.size()}).body.size(), body.size());
}

void HttpSessionTest::withoutOtherLimitsABodyHasTheUsualOnes_data()
{
    QTest::addColumn<bool>("discard");
    QTest::addColumn<qsizetype>("size");
    QTest::addRow("kept") << false << qsizetype{4} * 1024 * 1024;
    QTest::addRow("discarded") << true << qsizetype{32} * 1024 * 1024;
}

void HttpSessionTest::withoutOtherLimitsABodyHasTheUsualOnes()
{
    QFETCH(const bool, discard);
    QFETCH(const qsizetype, size);
    const HttpLimits limits{.idleTimeout = 20s};
    QCOMPARE(limits.totalDeadline, 60s);
    const auto session = makeSession(limits);
    for (const qsizetype more : {0, 1}) {
        internet_->respond(host, {}, SimulatedResponse::json(QByteArray(size + more, 'x')));
        const auto future = discard ? session->getDiscardingBody(page()) : session->get(page());
        QVERIFY(settles(future));
        QCOMPARE(future.result().status, more == 0 ? std::optional(200) : std::nullopt);
        QCOMPARE(future.result().body.size(), more == 0 && !discard ? size : 0);
    }
}

void HttpSessionTest::aByteBeyondTheCapIsAFailure()
{
    const QByteArray body(300'000, 'x');
    internet_->respond(host, {}, SimulatedResponse::json(body));
    QCOMPARE(fetch(page(), {.idleTimeout = 20s, .maximumKeptSize = body.size() - 1}).status, std::nullopt);
    internet_->respond(host, {}, SimulatedResponse::json(body).gzipped());
    QCOMPARE(fetch(page(), {.idleTimeout = 20s, .maximumKeptSize = body.size() - 1}).status, std::nullopt);
}

void HttpSessionTest::aSmallBodyMayHaveAnyCompressionRatio()
{
    const QByteArray body(2 * 1024 * 1024, ' ');
    const auto response = SimulatedResponse::json(body).gzipped();
    QVERIFY(response.body.size() * 100 < body.size());
    internet_->respond(host, {}, response);
    const HttpResponse answer = fetch(page(), {.idleTimeout = 20s});
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.body.size(), body.size());

    internet_->respond(host, {}, SimulatedResponse::json(body + ' ').gzipped());
    QCOMPARE(fetch(page(), {.idleTimeout = 20s}).status, std::nullopt);
}

void HttpSessionTest::aLargeCompressedBodyIsComplete_data()
{
    QTest::addColumn<bool>("chunked");
    QTest::addRow("of announced length") << false;
    QTest::addRow("in chunks") << true;
}

void HttpSessionTest::aLargeCompressedBodyIsComplete()
{
    QFETCH(const bool, chunked);
    QByteArray body;
    for (quint32 i = 0; i < 300'000; ++i) {
        body += QByteArray::number(i * 2654435761u);
    }
    const auto response = SimulatedResponse::json(body).gzipped();
    internet_->respond(host, {}, chunked ? response.inChunks() : response);
    const auto session = makeTlsSession({.idleTimeout = 5s});
    QCOMPARE(fetch(*session, page()).body, body);
}

void HttpSessionTest::aCompressionBombFailsAtOnce_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addRow("beyond the cap") << qsizetype(64 * 1024 * 1024);
    QTest::addRow("below the cap") << qsizetype(3 * 1024 * 1024);
}

void HttpSessionTest::aCompressionBombFailsAtOnce()
{
    QFETCH(const qsizetype, size);
    internet_->respond(host, {}, SimulatedResponse::json(QByteArray(size, ' ')).gzipped());
    QElapsedTimer timer;
    timer.start();
    const HttpResponse response = fetch(page(), {.idleTimeout = 20s});
    QCOMPARE(response.status, std::nullopt);
    QCOMPARE(response.body, QByteArray());
    QVERIFY(std::chrono::milliseconds(timer.elapsed()) < 10s);
}

void HttpSessionTest::aDiscardedBodyIsNotDecompressed()
{
    internet_->respond(host, {}, SimulatedResponse::json(QByteArray(64 * 1024 * 1024, ' ')).gzipped());
    const auto session = makeSession();
    const auto future = session->getDiscardingBody(page());
    QVERIFY(settles(future));
    QCOMPARE(future.result().status, 200);
    QCOMPARE(internet_->requests().constFirst().header("Accept-Encoding"_ba), "gzip, deflate"_ba);
}

void HttpSessionTest::theNetworkLayerBuffersLittle()
{
    internet_->respond(host, "/plain"_ba, SimulatedResponse::stall(QByteArray(1000, ' ')));
    internet_->respond(host, "/compressed"_ba, SimulatedResponse::stall(QByteArray(1000, ' ')).gzipped());
    RememberingNetwork::Replies replies;
    HttpSession session({[&] { return std::make_unique<RememberingNetwork>(*internet_, replies); }}, roomy);
    session.get(page(u"/compressed"_s));
    session.get(page(u"/plain"_s));
    QCOMPARE(replies.size(), 2);
    // It is not known yet which body is compressed.
    QCOMPARE(replies.first()->readBufferSize(), 16 * 1024);
    QCOMPARE(replies.last()->readBufferSize(), 16 * 1024);
    for (const auto &reply : std::as_const(replies)) {
        QTRY_VERIFY(reply->hasRawHeader("Content-Type"_ba));
    }
    QCOMPARE(replies.first()->readBufferSize(), 16 * 1024);
    QCOMPARE(replies.last()->readBufferSize(), 256 * 1024);
}

void HttpSessionTest::theUserAgentIsSentAsGiven()
{
    QCOMPARE(fetch().status, 200);
    QCOMPARE(internet_->requests().constLast().header("User-Agent"_ba), userAgent);
}

void HttpSessionTest::anEmptyUserAgentSendsTheDefaultOfTheNetworkLayer()
{
    const auto session = makeSession(roomy, {});
    QCOMPARE(fetch(*session, page()).status, 200);
    QCOMPARE(internet_->requests().constLast().header("User-Agent"_ba), "Mozilla/5.0"_ba);
}

void HttpSessionTest::aGetHasNoBodyAndNoConditions()
{
    QCOMPARE(fetch(page(u"/a/b?c=d%20e"_s)).status, 200);
    const SimulatedRequest &request = internet_->requests().constLast();
    QCOMPARE(request.method, "GET"_ba);
    QCOMPARE(request.host, host);
    QCOMPARE(request.path, "/a/b?c=d%20e"_ba);
    QCOMPARE(request.body, QByteArray());
    for (const char *header :
         {"Cookie", "Authorization", "Referer", "If-None-Match", "If-Modified-Since", "Content-Type"}) {
        QVERIFY2(!request.hasHeader(header), header);
    }
}

void HttpSessionTest::noResponseComesFromACache()
{
    internet_->respond(host, {},
                       SimulatedResponse::json("1"_ba)
                           .with("Cache-Control"_ba, "public, max-age=86400, immutable"_ba)
                           .with("ETag"_ba, "\"one\""_ba));
    const auto session = makeSession();
    QCOMPARE(fetch(*session, page()).body, "1"_ba);
    internet_->respond(host, {}, SimulatedResponse::json("2"_ba));
    QCOMPARE(fetch(*session, page()).body, "2"_ba);
    QCOMPARE(internet_->requests().size(), 2);
    QVERIFY(!internet_->requests().constLast().hasHeader("If-None-Match"_ba));
}

void HttpSessionTest::everyGetForbidsACachedResponse()
{
    internet_->respond(host, "/old"_ba, SimulatedResponse::redirect("/"_ba));
    const auto session = makeSession();
    for (const auto &future : {session->get(page(u"/old"_s)), session->getDiscardingBody(page(u"/old"_s)),
                               session->postJson(page(u"/old"_s), "{}"_ba)}) {
        QVERIFY(settles(future));
    }
    int gets = 0;
    for (const auto &request : internet_->requests()) {
        if (request.method != "GET") {
            continue; // a response to a POST is never cached
        }
        ++gets;
        QCOMPARE(request.header("Cache-Control"_ba), "no-cache"_ba);
        QCOMPARE(request.header("Pragma"_ba), "no-cache"_ba);
    }
    QCOMPARE(gets, 5);
}

void HttpSessionTest::cookiesAreNeitherKeptNorSent()
{
    const auto cookie = "a=b; Max-Age=86400; Path=/"_ba;
    internet_->respond(host, "/old"_ba, SimulatedResponse::redirect("/"_ba).with("Set-Cookie"_ba, cookie));
    internet_->respond(host, "/"_ba, SimulatedResponse::ofStatus(200).with("Set-Cookie"_ba, cookie));
    const auto session = makeSession();
    for (const auto &path : {u"/old"_s, u"/"_s, u"/old"_s}) {
        QCOMPARE(fetch(*session, page(path)).status, 200);
    }
    QCOMPARE(fetch(*session, page(u"/old"_s)).status, 200);
    const auto post = session->postJson(page(), "{}"_ba);
    QVERIFY(settles(post));
    for (const SimulatedRequest &request : internet_->requests()) {
        QVERIFY(!request.hasHeader("Cookie"_ba));
    }
}

void HttpSessionTest::nothingIsWrittenToDisk()
{
    internet_->respond(u"127.0.0.1"_s, {},
                       SimulatedResponse::json("{}"_ba)
                           .with("Set-Cookie"_ba, "a=b; Max-Age=86400; Path=/"_ba)
                           .with("Cache-Control"_ba, "public, max-age=86400"_ba)
                           .with("Strict-Transport-Security"_ba, "max-age=86400"_ba));
    {
        HttpSession session({}, roomy);
        QCOMPARE(fetch(session, QUrl(u"http://127.0.0.1:%1/"_s.arg(internet_->port()))).status, 200);
    }
    QDirIterator files(home_.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    QVERIFY2(!files.hasNext(), qPrintable(files.next()));
}

void HttpSessionTest::aPostSendsItsJson()
{
    const auto session = makeSession(roomy, {});
    const auto future = session->postJson(QUrl(u"https://hooks.slack.com/services/T/B/x"_s), R"({"text":"a"})"_ba);
    QVERIFY(settles(future));
    QCOMPARE(future.result().status, 200);
    QCOMPARE(future.result().body, QByteArray());
    QCOMPARE(internet_->requests().size(), 1);
    const SimulatedRequest &request = internet_->requests().constFirst();
    QCOMPARE(request.method, "POST"_ba);
    QCOMPARE(request.scheme, u"https"_s);
    QCOMPARE(request.host, u"hooks.slack.com"_s);
    QCOMPARE(request.path, "/services/T/B/x"_ba);
    QCOMPARE(request.header("Content-Type"_ba), "application/json"_ba);
    QCOMPARE(request.body, R"({"text":"a"})"_ba);
}

void HttpSessionTest::aLongPostIsSentWhole()
{
    QByteArray json = "\""_ba;
    for (int number = 0; number < 100'000; ++number) {
        json += QByteArray::number(number);
    }
    const auto session = makeSession();
    const auto future = session->postJson(page(), json + '"');
    QVERIFY(settles(future));
    QCOMPARE(future.result().status, 200);
    QCOMPARE(internet_->requests().constFirst().body, json + '"');
}

void HttpSessionTest::aPostFreesItsBody()
{
    QPointer<QIODevice> body;
    HttpSession session({[&] { return std::make_unique<BodyRememberingNetwork>(*internet_, body); }}, roomy);
    const auto future = session.postJson(page(), "{}"_ba);
    QVERIFY(body);
    QVERIFY(settles(future));
    QTRY_VERIFY(!body);
}

void HttpSessionTest::aPostWithoutJsonHasNoBody()
{
    const auto session = makeSession();
    const auto future = session->postJson(page(), {});
    QVERIFY(settles(future));
    QCOMPARE(internet_->requests().constFirst().method, "POST"_ba);
    QCOMPARE(internet_->requests().constFirst().body, QByteArray());
    QCOMPARE(internet_->requests().constFirst().header("Content-Length"_ba), "0"_ba);
}

void HttpSessionTest::aPostWhoseConnectionBreaksIsNotSentAgain()
{
    internet_->respond(host, {}, SimulatedResponse::closeAtOnce());
    for (const auto &body : {"{}"_ba, QByteArray()}) {
        internet_->clearRequests();
        const auto session = makeSession();
        const auto future = session->postJson(page(), body);
        QVERIFY(settles(future));
        QCOMPARE(future.result().status, std::nullopt);
        QCOMPARE(internet_->requests().size(), 1);
        const auto tls = makeTlsSession();
        const auto encrypted = tls->postJson(page(), body);
        QVERIFY(settles(encrypted));
        QCOMPARE(encrypted.result().status, std::nullopt);
        QCOMPARE(internet_->requests().size(), 2);
    }
}

void HttpSessionTest::aPostWhoseResponseIsTruncatedIsNotSentAgain()
{
    internet_->respond(host, {}, SimulatedResponse::truncated(QByteArray(1000, ' ')));
    const auto session = makeSession();
    const auto future = session->postJson(page(), "{}"_ba);
    QVERIFY(settles(future));
    QCOMPARE(future.result().status, std::nullopt);
    QCOMPARE(internet_->requests().size(), 1);
}

void HttpSessionTest::aPostLeavesNoConnectionOpen()
{
    const auto session = makeSession();
    const auto future = session->postJson(page(), "{}"_ba);
    QVERIFY(settles(future));
    QCOMPARE(future.result().status, 200);
    QTRY_COMPARE(internet_->connectionsOpen(), 0);
}

void HttpSessionTest::aRedirectedPostIsFollowedWithAGetOrFails_data()
{
    QTest::addColumn<int>("redirect");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QList<QByteArray>>("methods");
    QTest::addColumn<std::optional<int>>("status");
    for (const int redirect : {301, 302, 303}) {
        QTest::addRow("%d is followed with a GET", redirect)
            << redirect << "{}"_ba << QList{"POST"_ba, "GET"_ba} << std::optional(200);
    }
    for (const int redirect : {307, 308}) {
        QTest::addRow("%d asks for the body again and fails", redirect)
            << redirect << "{}"_ba << QList{"POST"_ba} << std::optional<int>();
        QTest::addRow("%d asks for the empty body again and fails", redirect)
            << redirect << QByteArray() << QList{"POST"_ba} << std::optional<int>();
    }
}

void HttpSessionTest::aRedirectedPostIsFollowedWithAGetOrFails()
{
    QFETCH(const int, redirect);
    QFETCH(const QByteArray, body);
    QFETCH(const QList<QByteArray>, methods);
    QFETCH(const std::optional<int>, status);
    internet_->respond(host, "/"_ba, SimulatedResponse::redirect("/next"_ba, redirect));
    const auto session = makeSession();
    const auto future = session->postJson(page(), body);
    QVERIFY(settles(future));
    QCOMPARE(future.result().status, status);
    QList<QByteArray> heard;
    for (const SimulatedRequest &request : internet_->requests()) {
        heard.append(request.method);
        QCOMPARE(request.hasHeader("Content-Type"_ba), request.method == "POST");
    }
    QCOMPARE(heard, methods);
}

void HttpSessionTest::addressesThatAreNotHttpFailAtOnceWithoutARequest_data()
{
    QTest::addColumn<QUrl>("address");
    for (const char *address : {"", "   ", "file:///etc/hostname", "ftp://claude.ai/", "data:text/plain,a", "qrc:/a",
                                "about:blank", "hooks.slack.com/services", "/services", "//claude.ai/", "https://",
                                "https:///path", "https:claude.ai", "https://[::1/", "https://a b/", "ws://claude.ai/",
                                "unix+http://claude.ai/", "preconnect-https://claude.ai/"}) {
        QTest::addRow("\"%s\"", address) << QUrl(QString::fromLatin1(address));
    }
}

void HttpSessionTest::addressesThatAreNotHttpFailAtOnceWithoutARequest()
{
    QFETCH(const QUrl, address);
    const auto session = makeSession();
    for (const auto &future :
         {session->get(address), session->getDiscardingBody(address), session->postJson(address, "{}"_ba)}) {
        QVERIFY(future.isFinished());
        QCOMPARE(future.result().status, std::nullopt);
    }
    QCOMPARE(internet_->connectionsAccepted(), 0);
}

void HttpSessionTest::aHangingRequestDoesNotDelayOthers()
{
    internet_->respond(host, {}, SimulatedResponse::silence());
    const auto session = makeSession();
    const auto hanging = session->get(page());
    QList<QFuture<HttpResponse>> others;
    for (const auto service : {StatusPage::Claude, StatusPage::OpenAI, StatusPage::Cursor, StatusPage::GitHub}) {
        others.append(session->get(QUrl(u"https://%1/api/v2/summary.json"_s.arg(SimulatedInternet::host(service)))));
    }
    for (const auto &other : std::as_const(others)) {
        QVERIFY(settles(other));
        QCOMPARE(other.result().status, 200);
    }
    QVERIFY(!hanging.isFinished());
}

void HttpSessionTest::destroyingTheSessionCancelsPendingRequests()
{
    internet_->respond(host, {}, SimulatedResponse::silence());
    internet_->respond(u"claude.ai"_s, {}, SimulatedResponse::stall(QByteArray(1000, ' ')));
    auto session = makeSession();
    QList futures{session->get(page()), session->getDiscardingBody(QUrl(u"https://claude.ai/login"_s)),
                  session->postJson(page(), "{}"_ba)};
    QTRY_COMPARE(internet_->requests().size(), 3);
    bool continued = false;
    QObject context;
    futures.first().then(&context, [&](const HttpResponse &) { continued = true; });

    session.reset();

    for (const auto &future : std::as_const(futures)) {
        QVERIFY(future.isFinished());
        QVERIFY(future.isCanceled());
    }
    // The server sees the connections close.
    QTRY_COMPARE(internet_->connectionsOpen(), 0);
    QVERIFY(!continued);
}

/// A continuation for a cancelled request may still use the session.
void HttpSessionTest::pendingRequestsAreCancelledBeforeTheSessionIsGone()
{
    internet_->respond(host, {}, SimulatedResponse::silence());
    auto partOfTheSession = std::make_shared<int>();
    const std::weak_ptr isWhole = partOfTheSession;
    HttpNetwork network{
        [this, part = std::move(partOfTheSession)] { return std::make_unique<ReroutedNetwork>(*internet_); }};
    auto session = std::make_unique<HttpSession>(std::move(network), roomy);
    std::optional<bool> wasWhole;
    session->get(page()).then([](const HttpResponse &) {}).onCanceled([&] { wasWhole = !isWhole.expired(); });
    session.reset();
    QCOMPARE(wasWhole, true);
    QVERIFY(isWhole.expired());
}

void HttpSessionTest::theSessionMayBeDestroyedByAContinuation()
{
    auto session = makeSession();
    QObject context;
    bool continued = false;
    session->get(page(u"/other"_s));
    session->get(page()).then(&context, [&](const HttpResponse &) {
        session.reset();
        continued = true;
    });
    QTRY_VERIFY(continued);
    QTRY_COMPARE(internet_->connectionsOpen(), 0);
}

void HttpSessionTest::aContinuationMayDestroyTheSessionAfterABodyOverTheCap()
{
    auto session = std::make_unique<HttpSession>(
        HttpNetwork{[] { return std::make_unique<StubbornNetwork>(QByteArray(2000, ' ')); }},
        HttpLimits{.idleTimeout = 20s, .totalDeadline = 20s, .maximumKeptSize = 1000});
    bool continued = false;
    session->get(page()).then([&](const HttpResponse &) {
        session.reset();
        continued = true;
    });
    QTRY_VERIFY(continued);
    // The network layer accesses a reply after its signals.
    QCOMPARE(StubbornReply::destroyedBySlots, 0);
}

void HttpSessionTest::aContinuationMayDestroyTheSessionAfterAResponse()
{
    auto session = std::make_unique<HttpSession>(HttpNetwork{std::make_unique<PromptNetwork>}, roomy);
    std::optional<int> status;
    session->get(page()).then([&](const HttpResponse &response) {
        session.reset();
        status = response.status;
    });
    QTRY_COMPARE(status, 200);
    QCOMPARE(StubbornReply::destroyedBySlots, 0);
}

void HttpSessionTest::nothingOfARequestRemainsAfterItsEnd()
{
    internet_->respond(host, "/hanging"_ba, SimulatedResponse::silence());
    internet_->respond(host, "/old"_ba, SimulatedResponse::redirect("/"_ba));
    internet_->respond(host, "/"_ba, SimulatedResponse::json(QByteArray(1000, 'x')));
    RememberingNetwork::Replies replies;
    HttpSession session({[&] { return std::make_unique<RememberingNetwork>(*internet_, replies); }}, roomy);
    // The round does not end, so that its end does not remove anything.
    const auto hanging = session.get(page(u"/hanging"_s));
    auto future = session.get(page(u"/old"_s));
    QVERIFY(settles(future));
    const QByteArray body = future.result().body;
    QCOMPARE(body.size(), 1000);
    future = {};

    QTRY_COMPARE(session.children().size(), 1);
    QCOMPARE(replies.size(), 3);
    QCOMPARE(std::ranges::count_if(replies, [](const auto &reply) { return !reply.isNull(); }), 1);
    QVERIFY(body.isDetached());
    QVERIFY(!hanging.isFinished());
}

void HttpSessionTest::aConnectionIsClosedWhenItsRequestFails()
{
    internet_->respond(host, "/hanging"_ba, SimulatedResponse::silence());
    internet_->respond(u"claude.ai"_s, {}, SimulatedResponse::endless(QByteArray(10'000, ' ')));
    const auto session = makeSession();
    // Both requests belong to one round.
    const auto hanging = session->get(page(u"/hanging"_s));
    QCOMPARE(fetch(*session, QUrl(u"https://claude.ai/"_s)).status, std::nullopt);
    QTRY_COMPARE(internet_->connectionsOpen(), 1);
    QVERIFY(!hanging.isFinished());
}

void HttpSessionTest::connectionsAreClosedWhenTheLastRequestOfTheirRoundHasEnded()
{
    internet_->respond(host, "/slow"_ba, SimulatedResponse::json("{}"_ba).after(100ms));
    const auto session = makeSession();
    const auto slow = session->get(page(u"/slow"_s));
    QCOMPARE(fetch(*session, page()).status, 200);
    QVERIFY(settles(slow));
    QCOMPARE(slow.result().status, 200);
    QTRY_COMPARE(internet_->connectionsOpen(), 0);
}

void HttpSessionTest::aRoundNeverReusesAConnectionOfAnEarlierOne()
{
    internet_->respond(host, "/hanging"_ba, SimulatedResponse::silence());
    const auto session = makeSession();
    const auto hanging = session->get(page(u"/hanging"_s));
    for (int round = 1; round <= 3; ++round) {
        QCOMPARE(fetch(*session, page()).status, 200);
        QCOMPARE(fetch(*session, page()).status, 200);
    }
    QVERIFY(!hanging.isFinished());
    QCOMPARE(internet_->connectionsAccepted(), 7);
    // The first of them belongs to the same round as the request that hangs.
    QTRY_COMPARE(internet_->connectionsOpen(), 2);
}

void HttpSessionTest::nothingRunsBetweenRounds()
{
    QDir threads(u"/proc/self/task"_s);
    if (!threads.exists()) {
        QSKIP("This system does not list a process's threads.");
    }
    const auto session = makeTlsSession();
    const auto count = [&threads] {
        threads.refresh();
        return threads.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    };
    const auto before = count();
    QCOMPARE(fetch(*session, page()).status, 200);
    // A thread of an earlier test may end meanwhile.
    QTRY_VERIFY(count() <= before);
}

void HttpSessionTest::http2IsNotOffered()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    HttpSession session({}, roomy);
    session.get(QUrl(u"https://127.0.0.1:%1/"_s.arg(server.serverPort())));
    QTRY_VERIFY(server.hasPendingConnections());
    auto *connection = server.nextPendingConnection();
    QTRY_VERIFY(connection->bytesAvailable() > 100);
    const QByteArray hello = connection->readAll();
    QCOMPARE(hello.front(), '\x16');
    QVERIFY(!hello.contains("\x02h2"));
}

void HttpSessionTest::abortedRequestsFailAtOnce()
{
    internet_->respond(host, {}, SimulatedResponse::silence());
    internet_->respond(u"claude.ai"_s, {}, SimulatedResponse::stall(QByteArray(1000, ' ')));
    const auto session = makeSession();
    const QList futures{session->get(page()), session->getDiscardingBody(QUrl(u"https://claude.ai/login"_s)),
                        session->postJson(page(), "{}"_ba)};
    QTRY_COMPARE(internet_->requests().size(), 3);

    session->abortAll();

    for (const auto &future : futures) {
        QVERIFY(future.isFinished());
        QVERIFY(!future.isCanceled());
        QCOMPARE(future.result().status, std::nullopt);
        QCOMPARE(future.result().body, QByteArray());
    }
    QTRY_COMPARE(internet_->connectionsOpen(), 0);
}

void HttpSessionTest::requestsAfterAnAbortUseNewConnections()
{
    int networks = 0;
    HttpSession session({[&] {
                            ++networks;
                            return std::make_unique<ReroutedNetwork>(*internet_);
                        }},
                        roomy);
    const auto before = session.get(page());
    session.abortAll();
    // In the same turn of the event loop.
    const auto after = session.get(page());
    QCOMPARE(networks, 2);
    QVERIFY(before.isFinished());
    QCOMPARE(before.result().status, std::nullopt);
    QVERIFY(settles(after));
    QCOMPARE(after.result().status, 200);
    QTRY_COMPARE(internet_->connectionsOpen(), 0);
}

void HttpSessionTest::aRequestThatWasGivenUpAfterARedirectIsSentOnceMore()
{
    internet_->respond(host, "/"_ba, SimulatedResponse::redirect("/next"_ba));
    HttpSession session({[&] { return std::make_unique<SecondGivenUpNetwork>(*internet_); }}, roomy);
    QCOMPARE(fetch(session, page()).status, 200);
    QCOMPARE(internet_->requests().size(), 2);
}

void HttpSessionTest::aRequestThatWasGivenUpIsSentOnceMore()
{
    GivingUpNetwork::Replies replies;
    HttpSession session({[&] { return std::make_unique<GivingUpNetwork>(replies); }}, roomy, userAgent);
    QCOMPARE(fetch(session, page()).status, std::nullopt);
    QCOMPARE(replies.size(), 2);
}

void HttpSessionTest::anAbortedRequestIsNotSentAgain()
{
    GivingUpNetwork::Replies replies;
    HttpSession session({[&] { return std::make_unique<GivingUpNetwork>(replies); }}, roomy, userAgent);
    const auto response = session.get(page());
    QCOMPARE(replies.size(), 1);
    // The reply is given up, and the session aborts before the request is sent again.
    QCoreApplication::sendPostedEvents(replies.constFirst());
    session.abortAll();
    QVERIFY(response.isFinished());
    QCOMPARE(response.result().status, std::nullopt);
    QCoreApplication::processEvents();
    QCOMPARE(replies.size(), 1);
}

void HttpSessionTest::aContinuationMayDestroyTheSessionWhileItAborts()
{
    internet_->respond(host, {}, SimulatedResponse::silence());
    auto session = makeSession();
    bool continued = false;
    const auto first = session->get(page()).then([&](const HttpResponse &) {
        session.reset();
        continued = true;
    });
    const auto second = session->get(page());
    session->abortAll();
    QVERIFY(continued);
    QVERIFY(second.isFinished());
    QVERIFY(second.isCanceled());
}

void HttpSessionTest::theRouteIsLookedUpForTheOriginOnlyAndOnAnotherThread()
{
    internet_->respond(u"127.0.0.1"_s, {}, SimulatedResponse::ofStatus(200));
    const auto port = internet_->port();
    Lookups lookups;
    HttpSession session(lookups.network(), roomy);
    QCOMPARE(fetch(session, QUrl(u"http://name:password@127.0.0.1:%1/bot1:token?chat=2#there"_s.arg(port))).status,
             200);
    QCOMPARE(lookups.asked, QList{QUrl(u"http://127.0.0.1:%1/"_s.arg(port))});
    QVERIFY(lookups.wasOffThread);
}

void HttpSessionTest::anOriginHasNoDefaultPort()
{
    QCOMPARE(originOf(QUrl(u"https://a.example:443/x"_s)), QUrl(u"https://a.example/"_s));
    QCOMPARE(originOf(QUrl(u"http://a.example:80/x"_s)), QUrl(u"http://a.example/"_s));
    QCOMPARE(originOf(QUrl(u"https://a.example:80/x"_s)), QUrl(u"https://a.example:80/"_s));
    QCOMPARE(originOf(QUrl(u"http://a.example:443/x"_s)), QUrl(u"http://a.example:443/"_s));
}

void HttpSessionTest::aRoundLooksUpARouteOnce()
{
    internet_->respond(u"127.0.0.1"_s, {}, SimulatedResponse::ofStatus(200));
    const QUrl url(u"http://127.0.0.1:%1/"_s.arg(internet_->port()));
    Lookups lookups;
    HttpSession session(lookups.network(), roomy);
    const QList round{session.get(url), session.get(url), session.getDiscardingBody(url)};
    for (const auto &response : round) {
        QVERIFY(settles(response));
        QCOMPARE(response.result().status, 200);
    }
    QCOMPARE(lookups.asked.size(), 1);
    QCOMPARE(fetch(session, url).status, 200);
    QCOMPARE(lookups.asked.size(), 2);
}

void HttpSessionTest::aRedirectToTheSameOriginUsesTheKnownRoute()
{
    internet_->respond(u"127.0.0.1"_s, "/old"_ba, SimulatedResponse::redirect("/new"_ba));
    internet_->respond(u"127.0.0.1"_s, "/new"_ba, SimulatedResponse::ofStatus(200));
    Lookups lookups;
    HttpSession session(lookups.network(), roomy);
    QCOMPARE(fetch(session, QUrl(u"http://127.0.0.1:%1/old"_s.arg(internet_->port()))).status, 200);
    QCOMPARE(internet_->requests().size(), 2);
    QCOMPARE(lookups.asked.size(), 1);
}

void HttpSessionTest::aRequestUsesTheRouteThatWasFound()
{
    Lookups lookups;
    lookups.routes = {HttpRoute{{QNetworkProxy::HttpProxy, u"127.0.0.1"_s, internet_->port()}, QNetworkProxy::NoProxy}};
    HttpSession session(lookups.network(), roomy);
    QCOMPARE(fetch(session, QUrl(u"http://page.example/a"_s)).status, 200);
    QCOMPARE(internet_->requests().constFirst().host, host);
    const auto post = session.postJson(QUrl(u"http://page.example/b"_s), "{}"_ba);
    QVERIFY(settles(post));
    QCOMPARE(post.result().status, 200);
}

void HttpSessionTest::aRequestWithoutARouteIsNotSent()
{
    Lookups lookups;
    lookups.routes = {std::nullopt};
    HttpSession session(lookups.network(), roomy);
    QCOMPARE(fetch(session, QUrl(u"http://127.0.0.1:%1/"_s.arg(internet_->port()))).status, std::nullopt);
    QCOMPARE(internet_->connectionsAccepted(), 0);
}

/// A lookup cannot begin when the system refuses a thread.
void HttpSessionTest::aLookupThatCannotBeginIsAFailure()
{
#ifdef __GLIBC__
    internet_->respond(u"127.0.0.1"_s, {}, SimulatedResponse::ofStatus(200));
    const QUrl url(u"http://127.0.0.1:%1/"_s.arg(internet_->port()));
    Lookups lookups;
    HttpSession session(lookups.network(), roomy);
    {
        const StacksLargerThanMemory noThreads;
        const QList round{session.get(url), session.get(url)};
        for (const auto &response : round) {
            QVERIFY(settles(response));
            QCOMPARE(response.result().status, std::nullopt);
        }
    }
    QCOMPARE(lookups.asked.size(), 0);
    QCOMPARE(internet_->connectionsAccepted(), 0);
    QCoreApplication::processEvents(); // a new round begins
    QCOMPARE(fetch(session, url).status, 200);

    const StacksLargerThanMemory noThreads;
    auto ended = std::make_unique<HttpSession>(lookups.network(), roomy);
    QVERIFY(settles(ended->get(url)));
    ended.reset();
#else
    QSKIP("Only glibc can be told the size of the stacks of new threads");
#endif
}

void HttpSessionTest::theRouteToARedirectTargetIsLookedUpToo()
{
    Lookups lookups;
    lookups.routes = {HttpRoute{{QNetworkProxy::HttpProxy, u"127.0.0.1"_s, internet_->port()}}};
    internet_->respond(host, {}, SimulatedResponse::redirect("http://claude.ai:8080/login"_ba));
    internet_->respond(u"claude.ai"_s, {}, SimulatedResponse::ofStatus(200));
    HttpSession session(lookups.network(), roomy);
    QCOMPARE(fetch(session, QUrl(u"http://page.example/"_s)).status, 200);
    QCOMPARE(lookups.asked, (QList{QUrl(u"http://page.example/"_s), QUrl(u"http://claude.ai:8080/"_s)}));
}

void HttpSessionTest::aHangingLookupEndsAtTheIdleTimeout()
{
    internet_->respond(u"127.0.0.1"_s, {}, SimulatedResponse::ofStatus(200));
    Lookups lookups;
    lookups.hangs.append(host);
    HttpSession session(lookups.network(), {.idleTimeout = 200ms});
    QElapsedTimer timer;
    timer.start();
    const auto hanging = session.get(page());
    const auto post = session.postJson(page(), "{}"_ba);
    QVERIFY(std::chrono::milliseconds(timer.elapsed()) < 100ms);
    // Requests to other origins are not delayed.
    QCOMPARE(fetch(session, QUrl(u"http://127.0.0.1:%1/"_s.arg(internet_->port()))).status, 200);
    QVERIFY(settles(hanging));
    QCOMPARE(hanging.result().status, std::nullopt);
    QVERIFY(settles(post));
    QCOMPARE(post.result().status, std::nullopt);
    QCOMPARE(lookups.get(&Lookups::hanging), 1);
    lookups.release();
    QTRY_COMPARE(lookups.get(&Lookups::hanging), 0);
}

void HttpSessionTest::hangingLookupsDoNotAccumulate()
{
    Lookups lookups;
    lookups.hangs.append(host);
    HttpSession session(lookups.network(), {.idleTimeout = 20ms});
    for (int round = 0; round < 5; ++round) {
        QCOMPARE(fetch(session, page()).status, std::nullopt);
    }
    QCOMPARE(lookups.get(&Lookups::asked).size(), 1);
    QCOMPARE(lookups.get(&Lookups::hanging), 1);
    lookups.release();
    // No request waits any more, so no further lookup begins.
    QTRY_COMPARE(lookups.get(&Lookups::hanging), 0);
    const auto next = session.get(page());
    QTRY_COMPARE(lookups.get(&Lookups::asked).size(), 2);
    QVERIFY(settles(next));
}

void HttpSessionTest::aWithdrawnRequestForARouteStartsNoLookup()
{
    Lookups lookups;
    lookups.hangs.append(host);
    RouteFinder finder([&](const QUrl &origin) { return lookups.lookUp(origin); });
    const auto first = finder.find(page());
    auto withdrawn = finder.find(page());
    withdrawn.cancel();
    QTRY_COMPARE(lookups.get(&Lookups::hanging), 1);
    lookups.release();
    QVERIFY(settles(first));
    const auto next = finder.find(page());
    QVERIFY(settles(next));
    QCOMPARE(lookups.get(&Lookups::asked).size(), 2);
}

void HttpSessionTest::aRoundThatEndsStartsNoLookup()
{
    Lookups lookups;
    lookups.hangs.append(host);
    RouteFinder finder([&](const QUrl &origin) { return lookups.lookUp(origin); });
    const auto first = finder.find(page());
    auto round = std::make_unique<HttpRound>(std::make_unique<QNetworkAccessManager>(), finder);
    const auto waiting = round->prepare(page());
    round.reset();
    QVERIFY(waiting.isCanceled());
    lookups.release();
    QVERIFY(settles(first));
    const auto next = finder.find(page());
    QVERIFY(settles(next));
    QCOMPARE(lookups.get(&Lookups::asked).size(), 2);
}

void HttpSessionTest::anAbortedRequestStartsNoLookup()
{
    Lookups lookups;
    lookups.hangs.append(host);
    lookups.routes = {std::nullopt};
    HttpSession session(lookups.network(), roomy);
    session.get(page());
    QTRY_COMPARE(lookups.get(&Lookups::hanging), 1);
    session.abortAll();
    session.get(page()); // would be looked up after the first
    session.abortAll();
    QTRY_VERIFY(session.children().isEmpty());
    lookups.release();
    QTRY_COMPARE(lookups.get(&Lookups::hanging), 0);
    const auto next = session.get(page());
    QVERIFY(settles(next));
    QCOMPARE(lookups.get(&Lookups::asked).size(), 2);
}

void HttpSessionTest::requestsAfterAnAbortLookTheirRouteUpAgain()
{
    Lookups lookups;
    lookups.hangs.append(host);
    lookups.routes = {std::nullopt, HttpRoute{{QNetworkProxy::HttpProxy, u"127.0.0.1"_s, internet_->port()}}};
    HttpSession session(lookups.network(), roomy);
    const auto before = session.get(QUrl(u"http://page.example/"_s));
    QTRY_COMPARE(lookups.get(&Lookups::hanging), 1);

    session.abortAll();
    const auto after = session.get(QUrl(u"http://page.example/"_s));
    QVERIFY(before.isFinished());
    QCOMPARE(before.result().status, std::nullopt);
    // The lookup from before the abort finds no route; the one after it does.
    lookups.release();
    QVERIFY(settles(after));
    QCOMPARE(after.result().status, 200);
    QCOMPARE(lookups.get(&Lookups::asked).size(), 2);
}

void HttpSessionTest::theSessionMayBeDestroyedDuringALookup()
{
    Lookups lookups;
    lookups.hangs.append(host);
    auto session = std::make_unique<HttpSession>(lookups.network(), roomy);
    const auto future = session->get(page());
    QTRY_COMPARE(lookups.get(&Lookups::hanging), 1);
    session.reset();
    QVERIFY(future.isCanceled());
    QVERIFY(RouteFinder::mayHaveLeftThreadsBehind());
    lookups.release();
    QTRY_COMPARE(lookups.get(&Lookups::hanging), 0);
}

void HttpSessionTest::tlsWorksThroughAProxy()
{
    const auto session = makeTlsSession();
    const HttpResponse response = fetch(*session, QUrl(u"https://status.claude.com/api/v2/summary.json"_s));
    QCOMPARE(response.status, 200);
    QCOMPARE(response.body, internet_->document(StatusPage::Claude).toJson());
    QCOMPARE(internet_->requests().size(), 1);
    QCOMPARE(internet_->requests().constFirst().scheme, u"https"_s);
    QCOMPARE(internet_->requests().constFirst().header("User-Agent"_ba), userAgent);
}

void HttpSessionTest::anUntrustedCertificateIsAFailure()
{
    HttpSession session(tlsNetwork(QSslConfiguration::defaultConfiguration()), roomy);
    QCOMPARE(fetch(session, page()).status, std::nullopt);
    QCOMPARE(internet_->requests().size(), 0);
}

void HttpSessionTest::aCertificateForAnotherHostIsAFailure()
{
    internet_->respond(u"stranger.example"_s, {}, SimulatedResponse::ofStatus(200));
    const auto session = makeTlsSession();
    QCOMPARE(fetch(*session, QUrl(u"https://stranger.example/"_s)).status, std::nullopt);
    QCOMPARE(internet_->requests().size(), 0);
}

void HttpSessionTest::aRefusalByTheProxyIsAFailure_data()
{
    QTest::addColumn<int>("status");
    for (const int status : {403, 407, 500, 502, 503, 504}) {
        QTest::addRow("%d", status) << status;
    }
}

void HttpSessionTest::aRefusalByTheProxyIsAFailure()
{
    QFETCH(const int, status);
    internet_->setProxyStatus(status);
    const auto session = makeTlsSession();
    QCOMPARE(fetch(*session, page()).status, std::nullopt);
    QCOMPARE(internet_->requests().size(), 0);
}

/// The network layer does not report this failure: the request waits for a connection that is no longer opened.
void HttpSessionTest::aProxyThatClosesInsteadOfAnsweringEndsAtTheIdleTimeout()
{
    QTcpServer proxy;
    QVERIFY(proxy.listen(QHostAddress::LocalHost));
    int connections = 0;
    connect(&proxy, &QTcpServer::newConnection, &proxy, [&] {
        ++connections;
        delete proxy.nextPendingConnection();
    });
    Lookups lookups;
    lookups.routes = {HttpRoute{QNetworkProxy(QNetworkProxy::HttpProxy, u"127.0.0.1"_s, proxy.serverPort())}};
    HttpLimits limits = roomy;
    limits.idleTimeout = 300ms;
    HttpSession session(lookups.network(), limits);
    QCOMPARE(fetch(session, page()).status, std::nullopt);
    QVERIFY(connections > 0);
}

QTEST_GUILESS_MAIN(HttpSessionTest)
#include "tst_httpsession.moc"
