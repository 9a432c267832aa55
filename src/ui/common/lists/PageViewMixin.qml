// The same keep-alive holder as PageCacheMixin, for pages inside page views.
PageCacheMixin {}
