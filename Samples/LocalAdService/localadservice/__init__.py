"""A local stand-in for the VantoroSDK ad service: GraphQL over HTTPS on 127.0.0.1, backed by SQLite."""
